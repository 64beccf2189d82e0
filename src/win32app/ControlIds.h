// Command and control numbers of the window: the tool bar's commands, the
// controls whose notifications the window acts on, and the pages' extras.
// None of them is 1 or 2, the numbers the system's dialog keys send
// (IDOK for Enter, IDCANCEL for Esc).
#pragma once

#include <optional>

#include "session/WindowTexts.h"

namespace varnock::win32 {

// The tool bar's commands are numbered from here, in the order of their
// scoped enumeration, so that no other number of the window (a page's, a
// control's) can stand for one.
inline constexpr int kFirstToolCommand = 100;

constexpr int CommandId(ToolCommand command) { return kFirstToolCommand + static_cast<int>(command); }

// The tool command a WM_COMMAND's id names, if any.
constexpr std::optional<ToolCommand> ToolCommandOf(int id) {
  if (id < CommandId(ToolCommand::OpenProject) || id > CommandId(ToolCommand::About)) return std::nullopt;
  return static_cast<ToolCommand>(id - kFirstToolCommand);
}

enum ControlId : int {
  kToolBar = 150,
  kPageControl,
  kStatusBar,

  // The record's controls that raise a handler.
  kAppName = 200,
  kReleaseType,
  kFileName,
  kFileNameType,
  kInsteadSpace,
  kLowerCase,
  kWriteSfv,
  kCharsetWindows,
  kCharsetDos,
  kDosPage,
  kNamesDos,
  kNamesUtf8,
  kOtherControl,

  // The preview pages: box, note, picture toggle, picture.
  kNfoMemo = 300,
  kNfoNote,
  kNfoToggle,
  kNfoPicture,
  kDizMemo = 310,
  kDizNote,
  kDizToggle,
  kDizPicture,
  kAboutMemo = 320,
  // "Open NFO to view...": the view's line, its dismissal and its picture.
  kFileViewLine = 328,
  kFileViewClose = 329,
  kFileView = 330,

  // The boxes' menus.
  kMenuUndo = 400,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuDelete,
  kMenuSelectAll,
  kMenuSavePng,
  kMenuShowPicture,
  kMenuOpenView,
  // "Save as UTF-8 text..." and "Save as HTML...", in the order of their table.
  kMenuSaveUtf8,
  kMenuSaveHtml,
  // The picture fonts and code pages, in the order of their choice tables.
  kMenuLookVga,
  kMenuLookVga9,
  kMenuLookModern,
  kMenuPage437,
  kMenuPage866,
  kMenuPage1251,
};

static_assert(kMenuLookModern - kMenuLookVga + 1 == static_cast<int>(kPictureFontChoices.size()));
static_assert(kMenuPage1251 - kMenuPage437 + 1 == static_cast<int>(kCodePageChoices.size()));
static_assert(kMenuSaveHtml - kMenuSaveUtf8 + 1 == static_cast<int>(kExportEntries.size()));

// The clock's timer.
inline constexpr unsigned kClockTimer = 1;

}  // namespace varnock::win32
