// Limits on what is read: a file over its limit is refused by its size,
// before its bytes are read, and a file whose size lies is cut off at the
// limit; neither eats memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "release/ProjectFile.h"
#include "render/Render.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock::test {
namespace {

// A file of `size` bytes that takes no room on the disk where the file
// system keeps holes.
std::string SparseFile(const TempDir& dir, const std::string& name, std::uint64_t size) {
  std::string path = dir.File(name);
  dir.Write(name, "");
  std::filesystem::resize_file(path, size);
  return path;
}

constexpr std::uint64_t kGigabyte = 1 << 30;
constexpr long kMemoryAllowanceKib = 16L * 1024;

TEST(ReadLimits, AGigabyteTemplateIsRefusedWithoutBeingRead) {
  TempDir dir;
  const std::string path = SparseFile(dir, "huge.asc", kGigabyte);
  const long before = PeakMemoryKib();
  ASSERT_GE(before, 0) << "the system tells no peak memory";
  try {
    LoadTemplateFile(path);
    FAIL() << "a 1 GB template was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "File \"" + path + "\" is too large (1073741824 bytes; at most 67108864 are read).");
  }
  EXPECT_LT(PeakMemoryKib() - before, kMemoryAllowanceKib);

  // One byte over the limit is over it.
  const std::string justOver = SparseFile(dir, "over.asc", static_cast<std::uint64_t>(kDefaultReadLimit) + 1);
  EXPECT_THROW(LoadTemplateFile(justOver), FileError);
}

// Projects and settings go through the INI reader, whose limit is 16 MiB: a
// larger file holds no keys, so every entry reads as its default.
TEST(ReadLimits, AGigabyteProjectReadsAsDefaults) {
  TempDir dir;
  const std::string path = SparseFile(dir, "huge.vkp", kGigabyte);
  const long before = PeakMemoryKib();
  ASSERT_GE(before, 0) << "the system tells no peak memory";
  const TReleaseInfo record = LoadProject(path, Date{2026, 12, 13}, ShortDateFormat("%d.%m.%Y"));
  EXPECT_LT(PeakMemoryKib() - before, kMemoryAllowanceKib);
  EXPECT_EQ(record.edAppName, kNotAvailable);
  EXPECT_EQ(record.memGreets, kNotAvailable);
  EXPECT_EQ(record.dtReleaseDate, (Date{2026, 12, 13}));

  const std::string overIni = SparseFile(dir, "over.ini", static_cast<std::uint64_t>(kIniFileLimit) + 1);
  EXPECT_EQ(IniFile(overIni).ReadString("Position", "Top", "default"), "default");
}

}  // namespace
}  // namespace varnock::test
