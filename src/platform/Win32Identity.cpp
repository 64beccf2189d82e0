// File identities from a file's index and its volume's serial, kept.
#include "platform/Win32Identity.h"

#include <winternl.h>

#include <map>
#include <mutex>
#include <string>

namespace varnock {
namespace {

// NtQueryInformationFile's class for the file's index on its volume.
constexpr int kFileInternalInformation = 6;
struct FileInternalInformation {
  LARGE_INTEGER indexNumber;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\" of "\\?\C:\x", "\\server\share\" of "\\?\UNC\server\share\x".
std::wstring VolumeRootOf(const std::wstring& finalPath) {
  std::wstring path = finalPath;
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
    path = L"\\\\" + path.substr(8);
  else if (path.compare(0, 4, L"\\\\?\\") == 0)
    path = path.substr(4);
  if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) return path.substr(0, 3);
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t at = 2;
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      while (at < path.size() && !IsSeparator(path[at])) ++at;
      if (at < path.size()) ++at;
    }
    std::wstring root = path.substr(0, at);
    if (root.empty() || !IsSeparator(root.back())) root += L'\\';
    return root;
  }
  return {};
}

// The volume is asked through the handle, as the whole-file query would:
// asking by the root's name reads the volume's label as well, which some
// systems refuse with a complaint on the error stream.
DWORD SerialOfRoot(const std::wstring& root, HANDLE handle) {
  static std::mutex mutex;
  static std::map<std::wstring, DWORD> serials;
  std::wstring key = root;
  for (wchar_t& c : key)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = serials.find(key);
    if (found != serials.end()) return found->second;
  }
  DWORD serial = 0;
  if (::GetVolumeInformationByHandleW(handle, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) == 0) serial = 0;
  const std::lock_guard<std::mutex> lock(mutex);
  serials.emplace(key, serial);
  return serial;
}

}  // namespace

bool IdentityOfHandle(HANDLE handle, FileIdentity& identity) {
  IO_STATUS_BLOCK status{};
  FileInternalInformation internal{};
  if (::NtQueryInformationFile(handle, &status, &internal, sizeof internal,
                               static_cast<FILE_INFORMATION_CLASS>(kFileInternalInformation)) < 0)
    return false;
  // Room for the longest path at once: some systems answer a buffer too
  // small for a long path with a failure rather than the size it needs.
  std::wstring finalPath(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(handle, finalPath.data(), static_cast<DWORD>(finalPath.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  const std::wstring root = n == 0 || n >= finalPath.size() ? std::wstring() : VolumeRootOf(finalPath.substr(0, n));
  DWORD serial = 0;
  if (!root.empty()) {
    serial = SerialOfRoot(root, handle);
  } else if (::GetVolumeInformationByHandleW(handle, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) == 0) {
    // Without its path (some systems give none for a long one), the volume
    // is asked directly: slower, as right.
    return false;
  }
  identity = {serial, static_cast<std::uint64_t>(internal.indexNumber.QuadPart)};
  return true;
}

}  // namespace varnock
