// The settings file beside the executable: window position and options,
// read once at start and written once at close.
#pragma once

#include <string>

#include "release/ReleaseInfo.h"

namespace varnock {

struct StoredSettings {
  int charsetItem = 1;  // clamped to -1, 0 or 1
  int top = 0;
  int left = 0;
  std::string insteadSpace = "_";  // UTF-8, cut to its first character; may be empty
  bool releaseLowerCase = false;
  // "Names in archive": UTF-8 names instead of CP866 ones.
  bool utf8ArchiveNames = false;
  // The page of the DOS charset.
  DosPage dosPage = DosPage::Cp866;
  // "Write SFV file": an SFV beside each archive packed.
  bool writeSfv = false;
};

// The values of "Options"/"ArchiveNames" and of the command line's --names.
inline constexpr const char* kCp866NamesValue = "cp866";
inline constexpr const char* kUtf8NamesValue = "utf8";
// The values of "Options"/"DosPage".
inline constexpr const char* kCp866PageValue = "866";
inline constexpr const char* kCp437PageValue = "437";

// Reads "Additional"/"Charset", "Position"/"Top", "Position"/"Left",
// "Options"/"InsteadSpace", "Options"/"ReleaseLowerCase",
// "Options"/"ArchiveNames" (utf8 or utf-8 in any case is UTF-8, anything
// else CP866), "Options"/"DosPage" (437 is CP437, anything else CP866),
// "Options"/"WriteSfv" (boolean) in this order.
// Missing file, keys or bad values give the defaults; never throws.
// An empty stored InsteadSpace stays empty: the user emptied the box, and
// every rule that uses the character treats an empty one as "none".
StoredSettings ReadSettings(const std::string& iniPath);

// Writes "Position"/"Top", "Position"/"Left", "Options"/"InsteadSpace" (its
// first character), "Options"/"ReleaseLowerCase", "Options"/"ArchiveNames"
// (cp866 or utf8), "Options"/"DosPage" (866 or 437), "Options"/"WriteSfv",
// "Additional"/"Charset" in this order. Throws FileError "Unable to write to <path>"; the writes after
// a failing one are not made.
void WriteSettings(const std::string& iniPath, const StoredSettings& settings);

}  // namespace varnock
