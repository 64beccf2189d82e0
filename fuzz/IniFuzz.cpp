// INI files from anywhere: any bytes read with any names, then one key
// written and the file read back by the profile rules.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

// Names the INI layout can hold: one line, no "=" inside a key, no key that
// reads as a section header. A section name may hold "]" (the name runs to
// the last one); "" is the section of the keys before the first header.
bool Writable(std::string_view section, std::string_view key) {
  section = TrimIniBlanks(section);
  key = TrimIniBlanks(key);
  if (section.find_first_of("\r\n") != std::string_view::npos) return false;
  if (key.find_first_of("=\r\n") != std::string_view::npos) return false;
  return key.empty() || key.front() != '[';
}

// Section and key pairs that the file seems to hold, found the simple way;
// they only choose what to compare before and after the write.
std::vector<std::pair<std::string, std::string>> Probes(const std::string& content) {
  std::vector<std::pair<std::string, std::string>> probes;
  std::string section;
  for (const std::string& line : SplitLines(content)) {
    const std::string_view text = TrimIniBlanks(line);
    if (!text.empty() && text.front() == '[' && text.rfind(']') != std::string_view::npos) {
      section = std::string(text.substr(1, text.rfind(']') - 1));
    } else if (const auto eq = line.find('='); eq != std::string::npos && probes.size() < 64) {
      probes.emplace_back(section, std::string(TrimIniBlanks(std::string_view(line).substr(0, eq))));
    }
  }
  return probes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const std::string section = in.Text();
  const std::string key = in.Text();
  const std::string value = in.Text();
  const std::string content = in.Rest();

  const std::string& folder = fuzz::ScratchFolder();
  const std::string path = folder + "/f.ini";
  fuzz::PutFile(path, content);

  const IniFile before(path);
  int number = 0;
  IniFile::ParseInteger(value, number);
  before.ReadInteger(section, key, 7);
  before.ReadBool(section, key, true);
  auto probes = Probes(content);
  probes.emplace_back(section, key);
  std::vector<std::string> oldValues;
  for (const auto& [s, k] : probes) {
    oldValues.push_back(before.ReadString(s, k, "\x01missing"));
    FUZZ_CHECK(oldValues.back().size() <= kIniValueLimit, "a value longer than the read limit");
  }

  IniFile ini(path);
  try {
    ini.WriteString(section, key, value);
  } catch (const FileError& e) {
    FUZZ_CHECK(false, e.what());
  }
  FUZZ_CHECK(std::distance(std::filesystem::directory_iterator(folder), {}) == 1, "a temporary file was left");

  // A name the layout cannot hold changes what other lines mean; only
  // crashes and stray files count then.
  if (!Writable(section, key)) return 0;
  const IniFile after(path);
  {
    std::string stored = value;
    for (char& c : stored)
      if (c == '\r' || c == '\n') c = ' ';
    const std::string expected = IniValueAsRead(stored);
    FUZZ_CHECK(after.ReadString(section, key, "\x01missing") == expected, "the written value does not read back");
    FUZZ_CHECK(ini.ReadString(section, key, "\x01missing") == expected, "the writer's own view differs");
    FUZZ_CHECK(after.ReadString(AsciiLower(section), AsciiLower(key), "\x01missing") == expected,
               "names must match without regard to case");
  }
  // Every other key keeps its value.
  for (size_t i = 0; i < probes.size(); ++i) {
    const auto& [s, k] = probes[i];
    if (EqualsNoCase(IniAskedName(s), IniAskedName(section)) && EqualsNoCase(IniAskedName(k), IniAskedName(key)))
      continue;
    FUZZ_CHECK(after.ReadString(s, k, "\x01missing") == oldValues[i], "a write changed another key");
  }
  return 0;
}
