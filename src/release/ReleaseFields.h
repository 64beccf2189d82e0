// Every field of the release record, said once: its member, the name of the
// control that edits it, the placeholder a template takes it by, the caption
// the user knows it by, where a project file keeps it, and whether it is
// written into DOS art in the DOS page. Rendering, projects, the notes on
// lost characters and the window's pages all walk this one table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "release/ReleaseInfo.h"

namespace varnock {

enum class FieldKind { Line, Memo, Date };

struct ReleaseField {
  // The control's name, which is also the member's.
  const char* name;
  // The text member; null for the date, which is no text.
  std::string TReleaseInfo::*text;
  FieldKind kind;
  // The letter of "{A}" in a template; 0 for the fields that only name
  // files (the release file name, its type, the suffix).
  char placeholder;
  // What the user reads beside the box ("Name {A}"), and what the notes on
  // lost characters call the field.
  const char* caption;
  // The project file's section and key.
  const char* section;
  const char* key;
  // Written in the DOS page when the notes are: the release size and the
  // date go into the art as they are.
  bool dosConverted;
  // A memo whose lines wrap at the template's width; the team memo keeps
  // the lines as typed.
  bool wraps;
  // What a new record holds before the Data files are read.
  const char* start = "";
};

inline constexpr const char* kReleaseSection = "Release Information";
inline constexpr const char* kTeamSection = "Team Info";

// In the order a project file holds them, which is also the order of the
// placeholders in an NFO pass.
inline constexpr std::array<ReleaseField, 19> kReleaseFields{{
    {"edAppName", &TReleaseInfo::edAppName, FieldKind::Line, 'A', "Name {A}", kReleaseSection, "Application", true,
     false, "Application name"},
    {"edCopyright", &TReleaseInfo::edCopyright, FieldKind::Line, 'Y', "Copyright {Y}", kReleaseSection, "Copyright",
     true, false, "(C) Company Name"},
    {"edURL", &TReleaseInfo::edURL, FieldKind::Line, 'U', "URL {U}", kReleaseSection, "URL", true, false,
     "http://www.example-soft.com"},
    {"cbTeamName", &TReleaseInfo::cbTeamName, FieldKind::Line, 'T', "Team Name {T}", kReleaseSection, "Team Name", true,
     false},
    {"cbSupplied", &TReleaseInfo::cbSupplied, FieldKind::Line, 'S', "Supplied by {S}", kReleaseSection, "Supplied",
     true, false},
    {"cbCracked", &TReleaseInfo::cbCracked, FieldKind::Line, 'C', "Cracked by {C}", kReleaseSection, "Cracked", true,
     false},
    {"cbPackaged", &TReleaseInfo::cbPackaged, FieldKind::Line, 'P', "Packaged by {P}", kReleaseSection, "Packaged",
     true, false},
    {"cbReleaseType", &TReleaseInfo::cbReleaseType, FieldKind::Line, 'R', "Release type {R}", kReleaseSection,
     "Release Type", true, false},
    {"cbProtection", &TReleaseInfo::cbProtection, FieldKind::Line, 'E', "Protection {E}", kReleaseSection, "Protection",
     true, false},
    {"cbOS", &TReleaseInfo::cbOS, FieldKind::Line, 'O', "Operating system {O}", kReleaseSection, "OS", true, false},
    {"dtReleaseDate", nullptr, FieldKind::Date, 'D', "Release date {D}", kReleaseSection, "Release Date", false, false},
    {"cbReleaseSize", &TReleaseInfo::cbReleaseSize, FieldKind::Line, 'Z', "Release size {Z}", kReleaseSection,
     "Release size", false, false, "1 x X,XXMb"},
    {"cbSuffix", &TReleaseInfo::cbSuffix, FieldKind::Line, 0, "Suffix", kReleaseSection, "Suffix", false, false},
    {"edFileName", &TReleaseInfo::edFileName, FieldKind::Line, 0, "Release filename", kReleaseSection,
     "Release filename", false, false, "Application name"},
    {"edFileNameType", &TReleaseInfo::edFileNameType, FieldKind::Line, 0, "Release filename type", kReleaseSection,
     "Release filename type", false, false},
    {"memDesc", &TReleaseInfo::memDesc, FieldKind::Memo, 'N', "Release iNFO {N}", kReleaseSection, "Release iNFO", true,
     true, "Read description in app site...\r\n"},
    {"memInstall", &TReleaseInfo::memInstall, FieldKind::Memo, 'I', "Installation {I}", kReleaseSection, "Installation",
     true, true},
    {"memTeamInfo", &TReleaseInfo::memTeamInfo, FieldKind::Memo, 'M', "TeaM info {M}", kTeamSection, "Members", true,
     false},
    {"memGreets", &TReleaseInfo::memGreets, FieldKind::Memo, 'G', "Greetings {G}", kTeamSection, "Greetings", true,
     true},
}};

// The field a template takes by `placeholder`; null for none.
const ReleaseField* FieldByPlaceholder(char placeholder);
// The field whose control has this name; throws std::logic_error for none.
const ReleaseField& FieldNamed(std::string_view name);

// One line however it was typed or pasted: every line break in it (CR LF,
// a lone CR, a lone LF) is one space, so the value cannot cut an NFO frame,
// split a project line or name a file with a break.
std::string OneLineValue(std::string_view text);
// The record as the session takes it from a window: every one-line field
// made OneLineValue; the memos keep their breaks. (A project's values need
// it not: an INI line holds no break.)
TReleaseInfo WithOneLineValues(TReleaseInfo record);

}  // namespace varnock
