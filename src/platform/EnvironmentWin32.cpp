// Environment variables, Win32 form: names and values are UTF-8 inside.
#include <stdlib.h>

#include "platform/Environment.h"
#include "platform/Win32Text.h"

namespace varnock {

void SetEnvironmentDefault(const char* name, const char* value) {
  const std::wstring wideName = Utf16From(name);
  if (::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0) != 0) return;
  // The C runtime keeps a copy of its own, which getenv reads; this sets
  // both it and the process's.
  ::_wputenv_s(wideName.c_str(), Utf16From(value).c_str());
}

}  // namespace varnock
