// Writing the SFV beside an archive.
#include "output/SfvFile.h"

#include <cstdio>

#include "VarnockVersion.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace varnock {

const char* ProgramVersion() { return VARNOCK_VERSION; }

std::string SfvPathFor(const std::string& archive) {
  // Only the last path element is tested, so a folder named like an archive changes nothing;
  // "out/Rel.ZIP" becomes "out/Rel.sfv", while a bare ".zip" fails the length test and becomes
  // ".zip.sfv".
  const std::string name = LastElement(archive);
  if (name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".zip"))
    return archive.substr(0, archive.size() - 4) + ".sfv";
  return archive + ".sfv";
}

std::string SfvText(const std::string& archiveFileName, std::uint32_t crc, const LocalTime& moment) {
  char hex[9];
  // Nine bytes hold the eight digits and the terminator; a CRC of 0x1A2B is written as "00001A2B".
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(crc));
  return std::string("; Varnock ") + ProgramVersion() + " " + Iso8601(moment) + "\r\n" + archiveFileName + " " + hex +
         "\r\n";
}

std::vector<std::string> SfvListedNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    // Splitting at the last space keeps a name that holds spaces whole; a line with no space at
    // all is taken whole as a name.
    const size_t space = line.rfind(' ');
    names.push_back(space == std::string::npos ? line : line.substr(0, space));
  }
  return names;
}

}  // namespace varnock
