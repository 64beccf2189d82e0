// Folders and file facts from the POSIX system.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/File.h"
#include "platform/FolderSeparators.h"
#include "platform/Path.h"

namespace varnock {

const char* const kFolderSeparators = "/";
const char kPreferredSeparator = '/';

// On POSIX the only root is a single leading "/".
size_t RootLength(const std::string& path) { return !path.empty() && path[0] == '/' ? 1 : 0; }

bool SameElement(const std::string& a, const std::string& b) { return a == b; }

bool IsDeviceName(const std::string&) { return false; }

std::string CurrentFolder() {
  std::vector<char> buffer(PATH_MAX + 1);
  // A failing getcwd, such as for a current folder that was removed or one longer than the buffer,
  // gives ".".
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
  return buffer.data();
}

void ChangeFolder(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) {
    const OsError error = LastOsError();
    throw FileError("Cannot change to folder \"" + folder + "\". " + SystemReason(error), error);
  }
}

void MakeFolders(const std::string& folder) {
  const std::string full = FullPathOf(folder);
  std::string made;
  for (const std::string& part : PathSegments(full)) {
    made += "/" + part;
    // Each prefix of the full path is made in turn from the root. EEXIST passes even when what
    // exists is a file, and errno is read straight after mkdir, before any other call can change
    // it.
    if (::mkdir(made.c_str(), 0777) == 0 || errno == EEXIST) continue;
    const OsError error = LastOsError();
    throw FileError("Cannot create folder \"" + folder + "\". " + SystemReason(error), error);
  }
  // A last level that already exists as a file passed the loop through EEXIST, so only this check
  // reports it, as kNotAFolder.
  const std::optional<PathFacts> facts = FactsOf(full);
  if (!facts || !facts->isFolder)
    throw FileError("Cannot create folder \"" + folder + "\". " + SystemReason(Fault::kNotAFolder),
                    OsErrorFor(Fault::kNotAFolder));
}

std::string ResolvePath(const std::string& path) {
  char resolved[PATH_MAX];
  // A missing path, or one realpath cannot resolve within PATH_MAX, gives an empty string.
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return {};
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir gives names in no set order; sorting the std::string values gives byte order.
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t LongestNameBytes(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 on failure or when the file system sets no limit, and both cases fall back
  // to kUsualNameBytes.
  return longest > 0 ? static_cast<std::size_t>(longest) : kUsualNameBytes;
}

std::optional<PathFacts> FactsOf(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link whose target is missing gives no facts.
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  PathFacts facts;
  facts.isRegular = S_ISREG(st.st_mode);
  facts.isFolder = S_ISDIR(st.st_mode);
  // Only the owner's write bit is read; it does not say whether this process may write.
  facts.ownerMayWrite = (st.st_mode & S_IWUSR) != 0;
  facts.modified = st.st_mtime;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  // The attribute bits and keepsAttributes stay at their defaults, since POSIX keeps only the mode
  // word.
  facts.posixMode = static_cast<std::uint32_t>(st.st_mode);
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  facts.inode = static_cast<std::uint64_t>(st.st_ino);
  return facts;
}

std::optional<std::tm> LocalTimeOf(std::time_t when) {
  std::tm local{};
  // localtime_r fails for a time it cannot express in a std::tm, which gives nothing.
  if (localtime_r(&when, &local) == nullptr) return std::nullopt;
  return local;
}

}  // namespace varnock
