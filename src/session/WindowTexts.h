// What both windows say in words and in which order: the program's title,
// the tool bar, the pages' captions, the picture menus and the hints. Each
// window walks these tables; neither spells a caption of its own, so the two
// cannot drift apart.
#pragma once

#include <array>

#include "VarnockVersion.h"
#include "platform/CodePage.h"
#include "png/PictureFont.h"
#include "render/TextExport.h"

namespace varnock {

inline constexpr const char* kProgramTitle = "Varnock v" VARNOCK_VERSION;

// The tool bar's commands, left to right.
enum class ToolCommand { OpenProject, SaveProject, LoadNfo, LoadDiz, PreviewNfo, Save, Pack, Exit, About };

// One entry of the tool bar: a button, or a separator between groups.
struct ToolBarEntry {
  bool separator;
  ToolCommand command;
  const char* name;     // the button's name, as the design gives it
  const char* caption;  // under its image
  const char* hint;     // its tool tip and status-bar hint
  int image;            // its image in the tool-bar strips
};

inline constexpr ToolBarEntry kToolSeparator{true, ToolCommand::OpenProject, nullptr, nullptr, nullptr, -1};

inline constexpr std::array<ToolBarEntry, 12> kToolBarEntries{{
    {false, ToolCommand::OpenProject, "btOpenProject", "Open Project", "Open project", 0},
    {false, ToolCommand::SaveProject, "btSaveProject", "Save Project", "Save project", 5},
    kToolSeparator,
    {false, ToolCommand::LoadNfo, "btLoadNFO", "1. Load NFO", "Load NFO template", 2},
    {false, ToolCommand::LoadDiz, "btLoadDIZ", "2. Load DIZ", "Load DIZ template", 3},
    {false, ToolCommand::PreviewNfo, "btPreviewNFO", "3. Preview", "Make NFO & DIZ preview", 4},
    {false, ToolCommand::Save, "btSave", "4. Save", "Save NFO & DIZ", 1},
    {false, ToolCommand::Pack, "btPack", "5. Pack it!", "Create ZIP archive", 6},
    kToolSeparator,
    {false, ToolCommand::Exit, "btExit", "Exit", "Exit", 7},
    kToolSeparator,
    {false, ToolCommand::About, "btAbout", "About", "About", 8},
}};

// The button of a command; every command has one.
const ToolBarEntry& ToolButtonOf(ToolCommand command);

// The pages, in the order of their tabs.
enum class Page { ReleaseInfo, TeamInfo, NfoPreview, DizPreview, About };
inline constexpr int kPageCount = 5;
// Their tabs' captions; "&&" shows one "&".
inline constexpr std::array<const char*, kPageCount> kPageCaptions{"Release Information", "Team Info && Options",
                                                                   "NFO Preview", "DIZ Preview", "About"};

// The hints the status bar shows for a box.
inline constexpr const char* kPreviewHint = "You may edit it manually";
// Short enough for the status bar's hint panel in the window's font.
inline constexpr const char* kPictureToggleHint = "Shows the text as its picture, until a key or a click";
inline constexpr const char* kPictureToggleCaption = "Picture";
inline constexpr const char* kPictureToggleTip = "Show as picture";
inline constexpr const char* kWriteSfvHint = "Pack it! also writes the archive's SFV checksum file beside it";

// The picture entries of the boxes' menus.
inline constexpr const char* kSavePngLabel = "Save as PNG...";
inline constexpr const char* kShowPictureLabel = "Show as picture";
inline constexpr const char* kOpenViewLabel = "Open NFO to view...";

// A submenu of choices, one checked; or a row of entries, each for a value.
template <class Value>
struct MenuChoice {
  Value value;
  const char* label;
  const char* name;
};

inline constexpr const char* kPictureFontLabel = "Picture font";
inline constexpr const char* kPictureFontMenuName = "mnuPictureFont";
inline constexpr std::array<MenuChoice<PictureLook>, 3> kPictureFontChoices{{
    {PictureLook::Vga, "VGA 8x16", "actPictureVga"},
    {PictureLook::Vga9, "VGA 9x16", "actPictureVga9"},
    {PictureLook::Modern, "Modern (DejaVu Sans Mono)", "actPictureModern"},
}};

// The entries that save a preview page or the viewed file as text, in the
// order the menus show them.
inline constexpr std::array<MenuChoice<TextExport>, 2> kExportEntries{{
    {TextExport::Utf8, "Save as UTF-8 text...", "actSaveAsUtf8"},
    {TextExport::Html, "Save as HTML...", "actSaveAsHtml"},
}};

// It changes only how a file opened with "Open NFO to view..." is drawn,
// never the previews' bytes: the label says so.
inline constexpr const char* kCodePageLabel = "View NFO files as";
inline constexpr const char* kCodePageMenuName = "mnuCodePage";
inline constexpr std::array<MenuChoice<CodePage>, 3> kCodePageChoices{{
    {CodePage::Cp437, "CP437 (DOS, IBM PC)", "actCodePage437"},
    {CodePage::Cp866, "CP866 (DOS, Cyrillic)", "actCodePage866"},
    {CodePage::Cp1251, "Windows-1251", "actCodePage1251"},
}};

}  // namespace varnock
