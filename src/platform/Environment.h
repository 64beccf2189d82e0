// The process's environment, read and set through one place.
#pragma once

namespace varnock {

// Sets `name` to `value` unless the environment already has it, so that a
// choice the user made explicitly is respected.
void SetEnvironmentDefault(const char* name, const char* value);

}  // namespace varnock
