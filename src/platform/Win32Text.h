// The seam between the program's UTF-8 text and the UTF-16 of the Windows
// calls, and the system's reasons in the program's words. Included only by
// the Win32 sources of this folder and by the window for Windows.
#pragma once

#include <windows.h>

#include <string>

#include "platform/OsError.h"

namespace varnock {

// UTF-8 to UTF-16 and back; bytes that are not valid UTF-8 (or lone
// surrogates) become U+FFFD, as the system converts them.
std::wstring Utf16From(const std::string& text);
std::string Utf8From(const std::wstring& text);

// The name as the W calls take it. A path too long for the plain form gets
// the "\\?\" one, which only takes full, normalized paths with '\'.
std::wstring SystemName(const std::string& path);

// The system's text for an error code, ending in '.', as SystemReason gives
// it; `missing` where the system has no text for the code, and "System
// error <code>." when that is empty too.
std::string Win32Reason(DWORD error, const std::string& missing = {});
// A system error code in the program's terms, the code kept.
OsError OsErrorFromWin32(DWORD error);

}  // namespace varnock
