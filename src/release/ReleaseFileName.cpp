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

std::string LowerCaseFileName(std::string_view text) {
  // The capitals of Windows-1251 outside A-Z and its two Cyrillic rows,
  // beside their small letters.
  static constexpr unsigned char kOtherCapitals[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
      {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  std::string lowered(text);
  for (char& c : lowered) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) {
      c = static_cast<char>(byte + 0x20);
      continue;
    }
    for (const auto& pair : kOtherCapitals)
      if (byte == pair[0]) c = static_cast<char>(pair[1]);
  }
  return lowered;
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
  // A NUL among the control characters would also cut the name short
  // where it reaches the system.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || kForbiddenFileNameCharacters.find(c) != std::string_view::npos)
      return false;
  return true;
}

}  // namespace varnock
