// Picking a release type: the installation notes looked up in any
// Installation.dat, at start (the first line of any ReleaseType.dat) or for
// a type typed into the box.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "release/StartRecord.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const bool atStart = in.Bool();
  const std::string typed = in.Text();
  const std::string types = in.Text();
  const std::string notes = in.Rest();

  const std::string exeFolder = fuzz::ScratchFolder() + "/";
  std::filesystem::create_directories(exeFolder + "Data");
  const WorkingPaths paths = BuildWorkingPaths(exeFolder);
  fuzz::PutFile(paths.installation, notes);
  std::filesystem::remove(paths.releaseTypes);
  if (atStart) fuzz::PutFile(paths.releaseTypes, types);

  TReleaseInfo record;
  if (atStart) {
    try {
      record = MakeStartData(paths, Date{2024, 2, 29}).record;
    } catch (const std::exception& e) {
      FUZZ_CHECK(false, e.what());
    }
  } else {
    record.cbReleaseType = typed;
    SelectReleaseType(paths, record);
  }
  FUZZ_CHECK(record.edFileNameType == record.cbReleaseType, "the file-name type is not the release type");

  // The notes are one INI value with "{#}" for each line break: lines that
  // end in CR LF, the last one too, and nothing longer than a value can be.
  const std::string& memo = record.memInstall;
  if (memo.empty()) return 0;
  FUZZ_CHECK(memo.size() >= 2 && memo.compare(memo.size() - 2, 2, "\r\n") == 0, "notes without a final line break");
  FUZZ_CHECK(memo.find("{#}") == std::string::npos, "a line break marker left in the notes");
  size_t breaks = 0;
  for (size_t i = 0; i < memo.size(); ++i) {
    if (memo[i] == '\r') {
      FUZZ_CHECK(i + 1 < memo.size() && memo[i + 1] == '\n', "a CR without its LF in the notes");
      ++breaks;
    } else {
      FUZZ_CHECK(memo[i] != '\n' || (i > 0 && memo[i - 1] == '\r'), "an LF without its CR in the notes");
    }
  }
  FUZZ_CHECK(memo.size() - 2 * breaks + 3 * (breaks - 1) <= kIniValueLimit, "notes longer than an INI value");
  return 0;
}
