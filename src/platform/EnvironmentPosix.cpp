// Environment variables, POSIX form.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Environment.h"

namespace varnock {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnvironmentDefault(const char* name, const char* value) {
  // setenv runs only when getenv finds nothing, so an existing value, even an empty one, stays as
  // it is.
  if (std::getenv(name) == nullptr) ::setenv(name, value, 1);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative or empty HOME is passed over in favour of the account's entry.
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* account = nullptr;
  // A failed lookup, an unknown user or an entry whose folder is not absolute all fall through to
  // "/".
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &account) == 0 && account != nullptr &&
      account->pw_dir != nullptr && account->pw_dir[0] == '/')
    return account->pw_dir;
  return "/";
}

}  // namespace varnock
