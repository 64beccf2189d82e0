// Project files from anywhere: any bytes opened as a project, then the
// record saved over that same file and opened again.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "release/ProjectFile.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

// What a value reads back as after it went through an INI line: whole, as
// projects read their values.
std::string ThroughIni(std::string value) {
  // An INI value is one line, so line breaks are stored as spaces; the value is then read whole,
  // as projects read it.
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return IniValueAsRead(value, kIniWholeValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  static const ShortDateFormat kFormats[] = {ShortDateFormat("%d.%m.%Y"), ShortDateFormat("%m/%d/%Y"),
                                             ShortDateFormat("%e %B %y")};
  // The formats are built once; the first byte picks one of the three.
  const ShortDateFormat& format = kFormats[in.Byte() % 3];
  const std::string content = in.Rest();
  // One today for both loads, so the two records are compared under the same date.
  const Date today{2024, 2, 29};

  const std::string path = fuzz::ScratchFolder() + "/p.vkp";
  fuzz::PutFile(path, content);
  const TReleaseInfo loaded = LoadProject(path, today, format);

  // Saves over the file it came from; a FileError here is a finding.
  try {
    SaveProject(path, loaded, format);
  } catch (const FileError& e) {
    FUZZ_CHECK(false, e.what());
  }
  const TReleaseInfo again = LoadProject(path, today, format);
  // Single-line entries are compared with what the INI line makes of the loaded value, not with
  // the value itself.
  for (std::string TReleaseInfo::*field :
       {&TReleaseInfo::edAppName, &TReleaseInfo::edCopyright, &TReleaseInfo::edURL, &TReleaseInfo::cbTeamName,
        &TReleaseInfo::cbSupplied, &TReleaseInfo::cbCracked, &TReleaseInfo::cbPackaged, &TReleaseInfo::cbReleaseType,
        &TReleaseInfo::cbProtection, &TReleaseInfo::cbOS, &TReleaseInfo::cbReleaseSize, &TReleaseInfo::cbSuffix,
        &TReleaseInfo::edFileName, &TReleaseInfo::edFileNameType})
    FUZZ_CHECK(again.*field == ThroughIni(loaded.*field), "a text entry did not survive saving");
  // Multi-line entries go through their encoding, the INI line and decoding before the comparison.
  for (std::string TReleaseInfo::*field :
       {&TReleaseInfo::memDesc, &TReleaseInfo::memInstall, &TReleaseInfo::memTeamInfo, &TReleaseInfo::memGreets})
    FUZZ_CHECK(again.*field == DecodeMultiLine(ThroughIni(EncodeMultiLine(loaded.*field))),
               "a multi-line entry did not survive saving");
  // The date must come back exactly, under the same format.
  FUZZ_CHECK(again.dtReleaseDate == loaded.dtReleaseDate, "the date did not survive saving");
  return 0;
}
