// Arguments on Windows: the patterns cmd and PowerShell pass on unexpanded,
// matched by the system's own search.
#include <windows.h>

#include <algorithm>

#include "platform/FilePatterns.h"
#include "platform/FolderSeparators.h"
#include "platform/Win32Text.h"

namespace varnock {
namespace {

// Where the last element begins: after the last separator, or after the
// "C:" of a name relative to a drive's current folder.
size_t LastElementStart(const std::string& argument) {
  const size_t separator = argument.find_last_of(kFolderSeparators);
  if (separator != std::string::npos) return separator + 1;
  const bool drive = argument.size() >= 2 && argument[1] == ':' &&
                     ((argument[0] >= 'A' && argument[0] <= 'Z') || (argument[0] >= 'a' && argument[0] <= 'z'));
  return drive ? 2 : 0;
}

// The order a folder listing shows: letters without regard to case, and
// names that differ only in case (a case-sensitive folder) in a fixed order.
bool NameBefore(const std::wstring& a, const std::wstring& b) {
  const int folded =
      ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE);
  if (folded != CSTR_EQUAL) return folded == CSTR_LESS_THAN;
  return a < b;
}

}  // namespace

PatternFiles FilesOfArgument(const std::string& argument) {
  const size_t nameStart = LastElementStart(argument);
  if (argument.find_first_of("*?", nameStart) == std::string::npos) return {false, {argument}};
  PatternFiles result{true, {}};
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(SystemName(argument).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return result;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
  } while (::FindNextFileW(search, &found) != 0);
  ::FindClose(search);
  std::sort(names.begin(), names.end(), NameBefore);
  const std::string folder = argument.substr(0, nameStart);
  for (const std::wstring& name : names) result.files.push_back(folder + Utf8From(name));
  return result;
}

}  // namespace varnock
