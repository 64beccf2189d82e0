// The process's environment, read and set through one place.
#pragma once

#include <optional>
#include <string>

namespace varnock {

// The value of `name` (UTF-8), or nothing when the environment lacks it.
std::optional<std::string> EnvironmentValue(const char* name);

// Sets `name` to `value` unless the environment already has it, so that a
// choice the user made explicitly is respected.
void SetEnvironmentDefault(const char* name, const char* value);

// The user's home folder: HOME when it names an absolute path, else the
// account's own (POSIX; USERPROFILE on Windows), else the root.
std::string HomeFolder();

}  // namespace varnock
