// Environment variables, POSIX form.
#include <cstdlib>

#include "platform/Environment.h"

namespace varnock {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnvironmentDefault(const char* name, const char* value) {
  if (std::getenv(name) == nullptr) ::setenv(name, value, 1);
}

}  // namespace varnock
