// Writing the SFV beside an archive.
#include "output/SfvFile.h"

#include <cstdio>

#include "VarnockVersion.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/Text.h"
#include "zip/FileCrc.h"

namespace varnock {

const char* ProgramVersion() { return VARNOCK_VERSION; }

std::string SfvPathFor(const std::string& archive) {
  const std::string name = LastElement(archive);
  if (name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".zip"))
    return archive.substr(0, archive.size() - 4) + ".sfv";
  return archive + ".sfv";
}

std::string SfvText(const std::string& archiveFileName, std::uint32_t crc, const LocalTime& moment) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(crc));
  return std::string("; Varnock ") + ProgramVersion() + " " + Iso8601(moment) + "\r\n" + archiveFileName + " " + hex +
         "\r\n";
}

std::string WriteSfvFor(const std::string& archive, const LocalTime& moment) {
  // The bytes a reader will check are the ones on the disk, whatever the
  // writer believed it wrote.
  const std::uint32_t crc = FileCrc32(archive);
  std::string sfv = SfvPathFor(archive);
  WriteFileAtomically(sfv, SfvText(LastElement(archive), crc, moment));
  return sfv;
}

bool RemoveStaleSfv(const std::string& archive) {
  const std::string sfv = SfvPathFor(archive);
  return RegularFileExists(sfv) && RemoveFile(sfv);
}

std::string SfvNotWrittenNote(const std::string& sfvName, bool staleRemoved) {
  return EscapeControlCharacters(sfvName) + " was not written: not every file was packed and tested." +
         (staleRemoved ? " The one that was there described the archive replaced and was removed." : "");
}

}  // namespace varnock
