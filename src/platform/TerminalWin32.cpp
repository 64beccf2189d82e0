// The terminal question, Win32 form: a console, not a file or a pipe.
#include <windows.h>

#include "platform/Terminal.h"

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

}  // namespace varnock
