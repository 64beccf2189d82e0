// POSIX file facts mapped to the archive's attribute word.
#include "zip/SourceFile.h"

#include <sys/stat.h>

namespace varnock {

std::optional<SourceFacts> InspectSource(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  SourceFacts facts;
  facts.isRegular = S_ISREG(st.st_mode);
  facts.isFolder = S_ISDIR(st.st_mode);
  facts.modified = st.st_mtime;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  if (facts.isFolder) {
    facts.attributes = kAttrFolder;
  } else {
    facts.attributes = kAttrArchive;
    if ((st.st_mode & S_IWUSR) == 0) facts.attributes |= kAttrReadOnly;
  }
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!name.empty() && name[0] == '.') facts.attributes |= kAttrHidden;
  return facts;
}

}  // namespace varnock
