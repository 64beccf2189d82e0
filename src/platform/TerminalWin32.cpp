// The terminal, Win32 form: a console, not a file or a pipe; the command
// line and the console in UTF-16 and UTF-8.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/Terminal.h"
#include "platform/Win32Text.h"

namespace varnock {

bool ErrorStreamIsTerminal() {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return false;
  if (::GetFileType(error) != FILE_TYPE_CHAR) return false;
  // A character device that is not a console (NUL, a serial line) has no
  // console mode.
  DWORD mode = 0;
  return ::GetConsoleMode(error, &mode) != 0;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8From(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void UseUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

}  // namespace varnock
