// UTF-8 inside, UTF-16 at the Windows seam.
#include "platform/Win32Text.h"

namespace varnock {

std::wstring Utf16From(const std::string& text) {
  // An empty string returns at once, so a 0 from the size query below can only mean failure, which
  // also yields an empty result.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With a null buffer the call reports how many UTF-16 units are needed. The second call fills
  // exactly that many, with no terminator, because the length is given.
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::wstring out(static_cast<size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), units);
  return out;
}

std::string Utf8From(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // This uses the same two passes as Utf16From: the size in bytes first, then the conversion into
  // a buffer of that size.
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

namespace {
bool IsPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
}  // namespace

std::wstring SystemName(const std::string& path) {
  std::wstring wide = Utf16From(path);
  constexpr size_t kRoomForShortName = 12;
  if (wide.size() < MAX_PATH - kRoomForShortName || wide.compare(0, 4, L"\\\\?\\") == 0) return wide;
  // With no buffer the call returns the size needed, counting the terminating null. The second
  // call returns the length without it, so a result of at least size means the answer grew between
  // calls, and the plain name is kept.
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD got = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (got == 0 || got >= size) return wide;
  full.resize(got);
  if (full.size() >= 2 && IsPathSeparator(full[0]) && IsPathSeparator(full[1])) {
    // "\\.\" names a device and stays as it is; "\\server\share" is a share.
    if (full.size() >= 4 && full[2] == L'.' && IsPathSeparator(full[3])) return full;
    // A share such as \\server\share\x becomes \\?\UNC\server\share\x, its two leading separators
    // dropped.
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  // A drive path such as C:\a\b becomes \\?\C:\a\b.
  return L"\\\\?\\" + full;
}

std::string Win32Reason(DWORD error, const std::string& missing) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
  // FormatMessageW allocated the buffer itself, so it is released here whether or not text came
  // back.
  if (buffer != nullptr) ::LocalFree(buffer);
  // The system's messages end in a line break, which a message line must not.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  std::string reason = !text.empty()      ? Utf8From(text)
                       : !missing.empty() ? missing
                                          : "System error " + std::to_string(error);
  // "System error 5" becomes "System error 5."; text that already ends in a period is left alone.
  if (reason.back() != '.') reason += '.';
  return reason;
}

}  // namespace varnock
