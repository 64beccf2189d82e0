// Project files (.vkp): the whole release record in an INI file.
#pragma once

#include <string>

#include "platform/ShortDate.h"
#include "release/ReleaseInfo.h"

namespace varnock {

inline constexpr const char* kNotAvailable = "Not available";

// Writes the nineteen entries in table order, each through the INI rules,
// so other sections and keys of an existing file stay, in one atomic write.
// The file is Windows-1251 text when that page holds every character of it,
// whatever the file replaced was; else it is UTF-8 with a byte-order mark,
// or stays UTF-16LE when it was that.
// Throws FileError "Unable to write to <path>"; the old file is then whole.
void SaveProject(const std::string& path, const TReleaseInfo& record,
                 const ShortDateFormat& dateFormat = ShortDateFormat::Current());

// Reads a project, Windows-1251 or marked UTF-8 (or UTF-16LE); never throws. Every value comes back whole, not cut
// after 2047 bytes as in settings and Data files. Missing entries read as
// "Not available" (a multi-line one without a line break), a missing or
// unreadable date as `today`; in multi-line values every "{#}" becomes
// CR LF and nothing more, so a project opened and saved unchanged is the
// same file.
TReleaseInfo LoadProject(const std::string& path, const Date& today,
                         const ShortDateFormat& dateFormat = ShortDateFormat::Current());

// "File "<path>" is too large for a project (<size> bytes; at most 16777216,
// 16 MiB, are read)." when the file is larger than an INI file that is
// read (kIniFileLimit): it would read as holding no section at all. Empty
// for any other file, and for one that cannot be opened.
std::string ProjectTooLarge(const std::string& path);

// True when the file holds a [Release Information] section: anything else
// (a template, a missing file) is not a project and must not replace the
// record the user typed.
bool IsProjectFile(const std::string& path);

// The one-line forms of a multi-line text, both ways: every line break (CR
// LF, a lone CR or LF) is "{#}", and every "{#}" (one the user typed too) a
// CR LF.
std::string EncodeMultiLine(const std::string& text);
std::string DecodeMultiLine(const std::string& value);

}  // namespace varnock
