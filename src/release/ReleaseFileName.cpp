// Names derived from the release record.
#include "release/ReleaseFileName.h"

namespace varnock {

std::string MakeReleaseFileName(std::string_view appName, std::string_view insteadSpace) {
  std::string name(appName);
  if (insteadSpace.empty()) return name;
  for (char& c : name)
    if (c == ' ') c = insteadSpace.front();
  return name;
}

std::string NfoFileName(const TReleaseInfo& record) { return record.cbSuffix + ".nfo"; }

std::string ArchiveName(const TReleaseInfo& record, std::string_view insteadSpace) {
  std::string name = record.edFileName;
  if (!insteadSpace.empty()) name += insteadSpace.front();
  return name + record.edFileNameType + "-" + record.cbSuffix + ".zip";
}

std::string ShortName(std::string_view name) {
  const auto slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL would silently cut the name short when it reaches the system.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace varnock
