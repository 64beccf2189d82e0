// Path arithmetic on texts; what a separator and a root are, each system's
// own source says (FolderSeparators.h).
#include "platform/Path.h"

#include <string_view>
#include <vector>

#include "platform/FolderSeparators.h"

namespace varnock {

namespace {

// A separator is any character of kFolderSeparators, so on Windows both "\" and "/" count, while
// joins always add kPreferredSeparator.
bool IsSeparator(char c) { return std::string_view(kFolderSeparators).find(c) != std::string_view::npos; }

}  // namespace

// The root is kept whole: on POSIX "/a" has its last slash at 0, inside the root of length 1, so
// it gives "/" rather than ""; "a/b" gives "a"; a name with no separator gives ".".
std::string FolderOf(const std::string& path) {
  const size_t root = RootLength(path);
  const auto slash = path.find_last_of(kFolderSeparators);
  if (slash == std::string::npos) return ".";
  if (slash < root) return path.substr(0, root);
  return path.substr(0, slash);
}

// A trailing separator leaves an empty last element: "a/" gives "".
std::string LastElement(const std::string& path) {
  const auto slash = path.find_last_of(kFolderSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // No second separator is added after one the folder already ends with: "/" and "x" give "/x",
  // not "//x".
  if (IsSeparator(folder.back())) return folder + name;
  return folder + kPreferredSeparator + name;
}

bool IsAbsolutePath(const std::string& path) { return RootLength(path) > 0; }

std::string WithoutTrailingSeparator(const std::string& folder) {
  // Only one separator goes, so the POSIX root "/" becomes "", which JoinFolderName turns back
  // into "/name".
  if (!folder.empty() && IsSeparator(folder.back())) return folder.substr(0, folder.size() - 1);
  return folder;
}

std::string JoinFolderName(const std::string& folder, const std::string& name) {
  return folder + kPreferredSeparator + name;
}

// The folder with a separator appended is tested as a root: "" becomes "/" on POSIX because
// RootLength("/") is 1, its whole length; any other folder comes back unchanged.
std::string FolderAsNamed(const std::string& folder) {
  // A root without its separator ("" on POSIX, "C:" on Windows) is named
  // with it.
  const std::string withSeparator = folder + kPreferredSeparator;
  return RootLength(withSeparator) == withSeparator.size() ? withSeparator : folder;
}

std::string PathFrom(const std::string& folder, const std::string& path) {
  return IsAbsolutePath(path) ? path : JoinPath(folder, path);
}

std::vector<std::string> PathSegments(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The bound includes path.size() so the text after the last separator is still taken; empty
  // pieces are skipped, so "a//b/" gives "a" and "b".
  while (start <= path.size()) {
    size_t slash = path.find_first_of(kFolderSeparators, start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string NormalizePath(const std::string& path) {
  if (path.empty()) return path;
  const std::string root = path.substr(0, RootLength(path));
  std::vector<std::string> kept;
  for (const std::string& part : PathSegments(path.substr(root.size()))) {
    if (part == ".") continue;
    // A ".." cancels the segment before it unless that is itself a "..": "../a/../../b" keeps
    // "..", "..", "b". Under a root a surplus ".." is dropped, so "/.." gives "/"; without a root
    // it stays.
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
        continue;
      }
      if (!root.empty()) continue;
    }
    kept.push_back(part);
  }
  std::string out = root;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += kPreferredSeparator;
    out += kept[i];
  }
  // Everything cancelled, as in "a/..", gives "." rather than an empty path.
  return out.empty() ? "." : out;
}

std::string FullPathOf(const std::string& path) {
  if (IsAbsolutePath(path)) return NormalizePath(path);
  return NormalizePath(PathFrom(CurrentFolder(), path));
}

std::vector<std::string> FullPathsOf(const std::vector<std::string>& paths) {
  std::vector<std::string> full;
  full.reserve(paths.size());
  std::string current;
  for (const std::string& path : paths) {
    if (!IsAbsolutePath(path)) {
      // The current folder is fetched only on the first relative path, and every later relative
      // path is joined to that same value.
      if (current.empty()) current = CurrentFolder();
      full.push_back(NormalizePath(PathFrom(current, path)));
    } else {
      full.push_back(NormalizePath(path));
    }
  }
  return full;
}

}  // namespace varnock
