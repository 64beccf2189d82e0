// Environment variables, Win32 form: names and values are UTF-8 inside.
#include <stdlib.h>

#include "platform/Environment.h"
#include "platform/Win32Text.h"

namespace varnock {

std::optional<std::string> EnvironmentValue(const char* name) {
  const std::wstring wideName = Utf16From(name);
  // The length asked for first counts the terminating zero; a value that
  // grew meanwhile is asked for again.
  for (;;) {
    const DWORD needed = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    std::wstring value(needed, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    if (got < needed) {
      value.resize(got);
      return Utf8From(value);
    }
  }
}

void SetEnvironmentDefault(const char* name, const char* value) {
  const std::wstring wideName = Utf16From(name);
  if (::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0) != 0) return;
  // The C runtime keeps a copy of its own, which getenv reads; this sets
  // both it and the process's.
  ::_wputenv_s(wideName.c_str(), Utf16From(value).c_str());
}

std::string HomeFolder() {
  const std::optional<std::string> profile = EnvironmentValue("USERPROFILE");
  return profile && !profile->empty() ? *profile : std::string("C:\\");
}

}  // namespace varnock
