// The settings file beside the executable: window position and options,
// read once at start and written once at close.
#pragma once

#include <string>

namespace varnock {

struct StoredSettings {
  int charsetItem = 1;  // clamped to -1, 0 or 1
  int top = 0;
  int left = 0;
  std::string insteadSpace = "_";  // cut to its first character; may be empty
  bool releaseLowerCase = false;
};

// Reads "Additional"/"Charset", "Position"/"Top", "Position"/"Left",
// "Options"/"InsteadSpace", "Options"/"ReleaseLowerCase" in this order.
// Missing file, keys or bad values give the defaults; never throws.
// An empty stored InsteadSpace stays empty: the user emptied the box, and
// every rule that uses the character treats an empty one as "none".
StoredSettings ReadSettings(const std::string& iniPath);

// Writes "Position"/"Top", "Position"/"Left", "Options"/"InsteadSpace" (its
// first character), "Options"/"ReleaseLowerCase", "Additional"/"Charset" in
// this order. Throws FileError "Unable to write to <path>"; the writes after
// a failing one are not made.
void WriteSettings(const std::string& iniPath, const StoredSettings& settings);

}  // namespace varnock
