// Names derived from the release record.
#include "release/ReleaseFileName.h"

#include "platform/CodePage.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace varnock {

std::string MakeReleaseFileName(std::string_view appName, std::string_view insteadSpace) {
  const std::string instead = FirstUtf8Character(insteadSpace);
  if (instead.empty()) return std::string(appName);
  return ReplaceAllText(std::string(appName), " ", instead);
}

std::string NfoFileName(const TReleaseInfo& record) { return record.cbSuffix + ".nfo"; }

std::string ArchiveName(const TReleaseInfo& record, std::string_view insteadSpace) {
  return record.edFileName + FirstUtf8Character(insteadSpace) + record.edFileNameType + "-" + record.cbSuffix + ".zip";
}

std::string ShortName(std::string_view name) { return LastElement(std::string(name)); }

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL among the control characters would also cut the name short
  // where it reaches the system.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || kForbiddenFileNameCharacters.find(c) != std::string_view::npos)
      return false;
  return true;
}

}  // namespace varnock
