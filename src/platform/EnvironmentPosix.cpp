// Environment variables, POSIX form.
#include <cstdlib>

#include "platform/Environment.h"

namespace varnock {

void SetEnvironmentDefault(const char* name, const char* value) {
  if (std::getenv(name) == nullptr) ::setenv(name, value, 1);
}

}  // namespace varnock
