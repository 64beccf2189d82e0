// The seam between the program's UTF-8 text and the UTF-16 of the Windows
// calls, and the system's reasons in the program's words. Included only by
// the Win32 sources of this folder.
#pragma once

#include <windows.h>

#include <string>

namespace varnock {

// UTF-8 to UTF-16 and back; bytes that are not valid UTF-8 (or lone
// surrogates) become U+FFFD, as the system converts them.
std::wstring Utf16From(const std::string& text);
std::string Utf8From(const std::wstring& text);

// The system's text for an error code, ending in '.', as SystemReason gives
// it for errno values.
std::string Win32Reason(DWORD error);
// The errno value nearest to a system error code, for FileError's number.
int ErrnoFromWin32(DWORD error);

}  // namespace varnock
