// Limits on what is read: a file over its limit is refused by its size,
// before its bytes are read, and a file whose size lies is cut off at the
// limit; neither eats memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "release/ProjectFile.h"
#include "render/Render.h"
#include "support/TempDir.h"

namespace varnock::test {
namespace {

// The process's peak resident memory so far, in KiB.
long PeakKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A file of `size` bytes that takes no room on the disk.
std::string SparseFile(const TempDir& dir, const std::string& name, off_t size) {
  const std::string path = dir.File(name);
  dir.Write(name, "");
  EXPECT_EQ(::truncate(path.c_str(), size), 0);
  return path;
}

constexpr off_t kGigabyte = 1 << 30;
constexpr long kMemoryAllowanceKib = 16 * 1024;

TEST(ReadLimits, AGigabyteTemplateIsRefusedWithoutBeingRead) {
  TempDir dir;
  const std::string path = SparseFile(dir, "huge.asc", kGigabyte);
  const long before = PeakKib();
  try {
    LoadTemplateFile(path);
    FAIL() << "a 1 GB template was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "File \"" + path + "\" is too large (1073741824 bytes; at most 67108864 are read).");
  }
  EXPECT_LT(PeakKib() - before, kMemoryAllowanceKib);

  // One byte over the limit is over it.
  const std::string justOver = SparseFile(dir, "over.asc", static_cast<off_t>(kDefaultReadLimit) + 1);
  EXPECT_THROW(LoadTemplateFile(justOver), FileError);
}

// A device that never ends is no template: refused before a byte is read.
TEST(ReadLimits, AnEndlessFileIsRefused) {
  try {
    LoadTemplateFile("/dev/zero");
    FAIL() << "an endless template was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"/dev/zero\". Not a regular file");
  }
}

// Projects and settings go through the INI reader, whose limit is 16 MiB: a
// larger file holds no keys, so every entry reads as its default.
TEST(ReadLimits, AGigabyteProjectReadsAsDefaults) {
  TempDir dir;
  const std::string path = SparseFile(dir, "huge.vkp", kGigabyte);
  const long before = PeakKib();
  const TReleaseInfo record = LoadProject(path, Date{2026, 12, 13}, ShortDateFormat("%d.%m.%Y"));
  EXPECT_LT(PeakKib() - before, kMemoryAllowanceKib);
  EXPECT_EQ(record.edAppName, kNotAvailable);
  EXPECT_EQ(record.memGreets, std::string(kNotAvailable) + "\r\n");
  EXPECT_EQ(record.dtReleaseDate, (Date{2026, 12, 13}));

  const std::string overIni = SparseFile(dir, "over.ini", static_cast<off_t>(kIniFileLimit) + 1);
  EXPECT_EQ(IniFile(overIni).ReadString("Position", "Top", "default"), "default");
}

}  // namespace
}  // namespace varnock::test
