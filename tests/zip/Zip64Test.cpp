// Archives past the limits of 32-bit sizes and offsets and 16-bit counts:
// the Zip64 records, written exactly where a field would overflow. Offsets
// past 4 GiB come from a seek that skips ahead (a hole in a sparse file),
// sources of 4 GiB from sparse files read only in part; nothing writes or
// compresses 4 GiB here (`make test-large` does).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "support/FailingFileLayer.h"
#include "support/NoiseBytes.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/Records.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

constexpr std::uint64_t kLimit = 0xFFFFFFFFu;

std::uint64_t Le64(const std::uint8_t* p) { return test::Le32(p) | std::uint64_t{test::Le32(p + 4)} << 32; }

const std::uint8_t* Bytes(const std::string& s, size_t at = 0) {
  return reinterpret_cast<const std::uint8_t*>(s.data()) + at;
}

// `count` bytes of `path` from `offset` on (fewer at its end).
std::string ReadRange(const std::string& path, std::uint64_t offset, size_t count) {
  return test::ReadAt(path, offset, count);
}

// A file of `size` zero bytes that takes no disk space where the file
// system keeps holes.
void MakeSparse(const std::string& path, std::uint64_t size) {
  test::WriteBytes(path, "");
  std::filesystem::resize_file(path, size);
}

// An entry's Zip64 field brings the Zip64 end record along even where the
// end record could hold every value: some readers look for the entries'
// Zip64 fields only behind it. Its "version made by" names the entries'
// system.
TEST(Zip64Records, EndRecordsTakeTheZip64FormWhenAFieldOverflowsOrAnEntryHasZip64Fields) {
  const struct {
    std::uint64_t count, size, offset;
    bool entriesZip64;
    std::uint16_t madeBy;
    bool zip64;
  } cases[] = {
      {0, 0, 0, false, 45, false},           {65534, 0xFFFFFFFEu, 0xFFFFFFFEu, false, 45, false},
      {65535, 100, 200, false, 45, true},    {3, kLimit, 200, false, 45, true},
      {3, 100, kLimit, false, 0x032D, true}, {70000, 0x123456789ull, 0x1000000000ull, true, 0x032D, true},
      {3, 100, 4700000, true, 0x032D, true}, {3, 100, 4700000, true, 0x002D, true},
      {3, 100, 4700000, true, 0x0A2D, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " entries, size " + std::to_string(c.size) + " at " +
                 std::to_string(c.offset) + (c.entriesZip64 ? ", an entry with Zip64 fields" : ""));
    EndRecord record{c.count, c.size, c.offset};
    record.entriesZip64 = c.entriesZip64;
    record.versionMadeBy = c.madeBy;
    // Whether the end record alone falls short, whatever the entries hold.
    EXPECT_EQ(NeedsZip64(record), c.count >= 0xFFFF || c.size >= kLimit || c.offset >= kLimit);
    const std::string bytes = EncodeEndRecords(record);
    ASSERT_EQ(bytes.size(), c.zip64 ? 98u : 22u);
    const size_t end = bytes.size() - 22;
    EXPECT_EQ(test::Le32(Bytes(bytes, end)), kEndSignature);
    EXPECT_EQ(test::Le16(Bytes(bytes, end + 8)), std::min<std::uint64_t>(c.count, 0xFFFF));
    EXPECT_EQ(test::Le16(Bytes(bytes, end + 10)), std::min<std::uint64_t>(c.count, 0xFFFF));
    EXPECT_EQ(test::Le32(Bytes(bytes, end + 12)), std::min(c.size, kLimit));
    EXPECT_EQ(test::Le32(Bytes(bytes, end + 16)), std::min(c.offset, kLimit));
    EXPECT_EQ(test::Le16(Bytes(bytes, end + 20)), 0u);
    if (!c.zip64) continue;
    EXPECT_EQ(test::Le32(Bytes(bytes)), 0x06064b50u);
    EXPECT_EQ(Le64(Bytes(bytes, 4)), 44u);
    EXPECT_EQ(test::Le16(Bytes(bytes, 12)), c.madeBy);
    EXPECT_EQ(test::Le16(Bytes(bytes, 14)), 45u);
    EXPECT_EQ(test::Le32(Bytes(bytes, 16)), 0u);
    EXPECT_EQ(test::Le32(Bytes(bytes, 20)), 0u);
    EXPECT_EQ(Le64(Bytes(bytes, 24)), c.count);
    EXPECT_EQ(Le64(Bytes(bytes, 32)), c.count);
    EXPECT_EQ(Le64(Bytes(bytes, 40)), c.size);
    EXPECT_EQ(Le64(Bytes(bytes, 48)), c.offset);
    EXPECT_EQ(test::Le32(Bytes(bytes, 56)), 0x07064b50u);
    EXPECT_EQ(test::Le32(Bytes(bytes, 60)), 0u);
    EXPECT_EQ(Le64(Bytes(bytes, 64)), c.offset + c.size) << "the Zip64 end record follows the directory";
    EXPECT_EQ(test::Le32(Bytes(bytes, 72)), 1u);
  }
}

// Each size and the offset just below, at and just past the 32-bit limit.
// A value of exactly 0xFFFFFFFF cannot stand in its own field, which then
// means "see the Zip64 field"; an entry with a Zip64 field has both sizes in
// it and both size fields marked, so a reader that takes an earlier entry's
// 0xFFFFFFFF for the mark of this one still reads the values it expects.
TEST(Zip64Records, CentralHeaderAndZip64FieldAtTheLimitFieldByField) {
  constexpr std::uint64_t kBelow = 0xFFFFFFFEu, kAt = 0xFFFFFFFFu, kPast = 0x100000000ull;
  const struct {
    std::uint64_t uncompressed, compressed, offset;
    std::vector<std::uint64_t> field;
  } cases[] = {
      {kBelow, kBelow, kBelow, {}},
      {kAt, kBelow, 6, {kAt, kBelow}},
      {kAt, kAt, 0, {kAt, kAt}},
      {kPast, 5, 0, {kPast, 5}},
      {5, kAt, 6, {5, kAt}},
      {kPast, kPast, 6, {kPast, kPast}},
      {5, 6, kAt, {5, 6, kAt}},
      {5, 6, kPast, {5, 6, kPast}},
      {kAt, 6, kAt, {kAt, 6, kAt}},
      {0x100000007ull, 4500000, 0x200000000ull, {0x100000007ull, 4500000, 0x200000000ull}},
      {0x100000007ull, 0x100000009ull, 0x200000000ull, {0x100000007ull, 0x100000009ull, 0x200000000ull}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.uncompressed) + "/" + std::to_string(c.compressed) + " at " +
                 std::to_string(c.offset));
    CentralHeader header;
    header.uncompressedSize = c.uncompressed;
    header.compressedSize = c.compressed;
    header.localHeaderOffset = c.offset;
    header.crc = 0x12345678u;
    const bool zip64 = !c.field.empty();
    EXPECT_EQ(NeedsZip64(header), zip64);
    const std::string field = Zip64CentralField(header);
    if (!zip64) {
      EXPECT_EQ(field, "");
    } else {
      ASSERT_EQ(field.size(), 4 + 8 * c.field.size());
      EXPECT_EQ(test::Le16(Bytes(field)), 1u);
      EXPECT_EQ(test::Le16(Bytes(field, 2)), 8 * c.field.size());
      for (size_t i = 0; i < c.field.size(); ++i) EXPECT_EQ(Le64(Bytes(field, 4 + 8 * i)), c.field[i]) << i;
    }
    const CentralImage image = EncodeCentral(header);
    EXPECT_EQ(test::Le32(image.data()), kCentralSignature);
    EXPECT_EQ(test::Le32(image.data() + 16), 0x12345678u);
    EXPECT_EQ(test::Le32(image.data() + 20), zip64 ? kLimit : c.compressed) << "compressed size";
    EXPECT_EQ(test::Le32(image.data() + 24), zip64 ? kLimit : c.uncompressed) << "uncompressed size";
    EXPECT_EQ(test::Le32(image.data() + 42), std::min(c.offset, kLimit)) << "offset";
  }
}

// The local header is written before the data: a source that may reach
// 4 GiB has both size fields marked and both sizes in its Zip64 field, at
// the limit as past it.
TEST(Zip64Records, LocalHeaderWithTheZip64FieldAtTheLimitFieldByField) {
  constexpr std::uint64_t kBelow = 0xFFFFFFFEu, kAt = 0xFFFFFFFFu, kPast = 0x100000000ull;
  const std::uint64_t sizes[][2] = {{kBelow, kBelow}, {kAt, kAt}, {kAt, 4000}, {kPast, kPast}, {kPast, kAt}};
  for (const auto& [uncompressed, compressed] : sizes) {
    SCOPED_TRACE(std::to_string(uncompressed) + "/" + std::to_string(compressed));
    CentralHeader header;
    header.uncompressedSize = uncompressed;
    header.compressedSize = compressed;
    header.extraLength = 20;
    const LocalImage image = EncodeLocal(header, true);
    EXPECT_EQ(test::Le32(image.data()), kLocalSignature);
    EXPECT_EQ(test::Le32(image.data() + 18), kLimit);
    EXPECT_EQ(test::Le32(image.data() + 22), kLimit);
    EXPECT_EQ(test::Le16(image.data() + 28), 20u);
    const std::string field = Zip64LocalField(uncompressed, compressed);
    ASSERT_EQ(field.size(), 20u);
    EXPECT_EQ(test::Le16(Bytes(field)), 1u);
    EXPECT_EQ(test::Le16(Bytes(field, 2)), 16u);
    EXPECT_EQ(Le64(Bytes(field, 4)), uncompressed);
    EXPECT_EQ(Le64(Bytes(field, 12)), compressed);
  }
}

class Zip64Test : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_.SetCompressionMode(9);
    zip_.SetFileName(archive_);
    zip_.Open(kOpenCreate);
    zip_.SetBaseDir(dir_.Folder());
    zip_.SetTempDir(temp_.Folder());
    zip_.OnProcessFileFailure = [this](TBaseArchiver&, const std::string& fileName, TProcessOperation, int native, int,
                                       const std::string& message, TFailureAction& action) {
      failures_.push_back({native, fileName + ": " + message});
      action = fxaIgnore;
    };
  }

  std::string Make(const std::string& name, const std::string& bytes) {
    test::WriteBytes(dir_ / name, bytes);
    return dir_ / name;
  }

  std::string Current() const { return zip_.Active() ? zip_.WorkingPath() : archive_; }

  // Where the next entry starts: the offset of the central directory.
  std::uint64_t NextEntryOffset() const { return test::ParseArchive(test::ReadBytes(Current())).centralOffset; }

  test::TempDir dir_;
  test::TempDir temp_;
  const std::string archive_ = dir_ / "rel.zip";
  TZipArchiver zip_;
  std::vector<std::pair<int, std::string>> failures_;
};

struct Placement {
  const char* what;
  std::uint64_t at;  // where the second entry starts
  size_t size;       // its bytes (noise: stored about as long)
  bool entryZip64;   // its offset needs the Zip64 field
};

class Zip64PlacementTest : public Zip64Test, public ::testing::WithParamInterface<Placement> {};

// Entries behind 4 GiB are written, tested by the test pass (a broken one
// found there too) and read by every reader; the Zip64 fields say where
// they are, and the Zip64 end record where the directory is.
TEST_P(Zip64PlacementTest, EntriesAndDirectoryPastFourGiBGetZip64Records) {
  const Placement& p = GetParam();
  const std::string second = test::NoiseBytes(p.size);
  zip_.AddByMask(Make("a.txt", "alpha"), 47, "");
  test::FailingFileLayer layer;
  layer.seekSkipPath = FullPathOf(archive_);
  layer.seekSkipAt = NextEntryOffset();
  layer.seekSkipBy = p.at - layer.seekSkipAt;
  {
    ScopedFileLayer scoped(layer);
    zip_.AddByMask(Make("b.bin", second), 47, "");
  }
  ASSERT_EQ(layer.seekSkipBy, 0u) << "the skip was never taken";
  zip_.AddByMask(Make("c.txt", "gamma"), 47, "");
  EXPECT_TRUE(failures_.empty()) << failures_.front().second;

  const TDirArray& entries = zip_.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].header.versionNeeded, 20u);
  EXPECT_EQ(entries[1].header.localHeaderOffset, p.at);
  EXPECT_EQ(entries[1].header.versionNeeded, p.entryZip64 ? 45u : 20u);
  EXPECT_GT(entries[2].header.localHeaderOffset, kLimit);
  EXPECT_EQ(entries[2].header.versionNeeded, 45u);
  // The local header of an entry whose sizes fit needs no Zip64 field.
  const std::string local = ReadRange(Current(), entries[2].header.localHeaderOffset, 30);
  ASSERT_EQ(local.size(), 30u);
  EXPECT_EQ(test::Le32(Bytes(local)), kLocalSignature);
  EXPECT_EQ(test::Le32(Bytes(local, 18)), entries[2].header.compressedSize);
  EXPECT_EQ(test::Le16(Bytes(local, 28)), 0u);

  zip_.TestByMask("*.*", 63, "");
  EXPECT_TRUE(failures_.empty()) << failures_.front().second;
  const std::uint64_t inside = entries[2].header.localHeaderOffset + 30 + 5 + 2;
  test::FlipByte(Current(), inside);
  zip_.TestByMask("*.*", 63, "");
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0].first, 8);
  EXPECT_NE(failures_[0].second.find("c.txt:"), std::string::npos) << failures_[0].second;
  test::FlipByte(Current(), inside);
  const std::uint16_t madeBy = entries[2].header.versionMadeBy;
  EXPECT_EQ(madeBy & 0xFF, 45u);

  zip_.Close();
  ASSERT_EQ(zip_.LastClose(), crWritten);
  const std::uint64_t size = std::filesystem::file_size(archive_);
  const std::string tail = ReadRange(archive_, size - 98, 98);
  EXPECT_EQ(test::Le32(Bytes(tail)), 0x06064b50u) << "Zip64 end record";
  EXPECT_EQ(test::Le16(Bytes(tail, 12)), madeBy) << "made by the system the entries name";
  EXPECT_EQ(test::Le32(Bytes(tail, 56)), 0x07064b50u) << "its locator";
  EXPECT_EQ(Le64(Bytes(tail, 64)), size - 98);
  EXPECT_EQ(test::Le32(Bytes(tail, 76 + 16)), kLimit) << "the end record's directory offset";
  test::ExpectReadersAccept(archive_, {{"a.txt", "alpha"}, {"b.bin", second}, {"c.txt", "gamma"}});
}

INSTANTIATE_TEST_SUITE_P(Offsets, Zip64PlacementTest,
                         ::testing::Values(Placement{"DirectoryPastTheLimit", kLimit - 1000, 2000, false},
                                           Placement{"EntryAtTheLimit", kLimit, 100, true},
                                           Placement{"EntryPastFourGiB", 0x100000000ull + 12345, 100, true}),
                         [](const ::testing::TestParamInfo<Placement>& testCase) {
                           return std::string(testCase.param.what);
                         });

// The local header is written before the data are compressed: a source
// whose data could reach 4 GiB gets the Zip64 field for both sizes from
// the start (the data would not fit the 32-bit field after all), and one
// that cannot reach it keeps the plain header. The sources are sparse and
// read only in part, so they end early and fail as such.
TEST_F(Zip64Test, ASourceThatMayReachFourGiBHasTheZip64FieldInItsLocalHeaderFromTheStart) {
  const struct {
    std::uint64_t size;
    bool zip64;
  } cases[] = {
      {kLimit - (16u << 20), false},
      {kLimit - 1, true},
      {kLimit, true},
      {0x100000007ull, true},
  };
  zip_.AddByMask(Make("a.txt", "alpha"), 47, "");
  const std::uint64_t start = NextEntryOffset();
  const std::string huge = dir_ / "huge.bin";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    failures_.clear();
    MakeSparse(huge, c.size);
    std::string placeholder;
    zip_.OnFileProgress = [&](TBaseArchiver&, const std::string& fileName, double, TProcessOperation operation,
                              TProgressPhase phase, bool&) {
      if (fileName == huge && operation == poAdd && phase == ppStart) placeholder = ReadRange(Current(), start, 58);
    };
    test::FailingFileLayer layer;
    layer.shortReadPath = huge;
    layer.shortReadAfter = 1000;
    {
      ScopedFileLayer scoped(layer);
      zip_.AddByMask(huge, 47, "");
    }
    zip_.OnFileProgress = nullptr;

    ASSERT_EQ(placeholder.size(), c.zip64 ? 58u : 38u) << "the header was not written";
    EXPECT_EQ(test::Le32(Bytes(placeholder)), kLocalSignature);
    EXPECT_EQ(test::Le16(Bytes(placeholder, 4)), c.zip64 ? 45u : 20u) << "version needed";
    EXPECT_EQ(test::Le16(Bytes(placeholder, 26)), 8u);
    EXPECT_EQ(placeholder.substr(30, 8), "huge.bin");
    if (c.zip64) {
      EXPECT_EQ(test::Le32(Bytes(placeholder, 18)), kLimit);
      EXPECT_EQ(test::Le32(Bytes(placeholder, 22)), kLimit);
      EXPECT_EQ(test::Le16(Bytes(placeholder, 28)), 20u);
      EXPECT_EQ(test::Le16(Bytes(placeholder, 38)), 1u);
      EXPECT_EQ(test::Le16(Bytes(placeholder, 40)), 16u);
      EXPECT_EQ(Le64(Bytes(placeholder, 42)), c.size);
      EXPECT_EQ(Le64(Bytes(placeholder, 50)), 0u);
    } else {
      EXPECT_EQ(test::Le32(Bytes(placeholder, 22)), c.size);
      EXPECT_EQ(test::Le16(Bytes(placeholder, 28)), 0u);
    }
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0].first, 34);
    EXPECT_NE(failures_[0].second.find("rfs.size = " + std::to_string(c.size) + ", count = 1000"), std::string::npos)
        << failures_[0].second;
  }
  zip_.Close();
  test::ExpectReadersAccept(archive_, {{"a.txt", "alpha"}});
}

// From 65,535 entries on, the 16-bit counts of the end record cannot tell
// the count: the Zip64 end record does. 65,534 entries need none.
TEST_F(Zip64Test, CountOf65535EntriesTakesTheZip64EndRecord) {
  const std::string files = dir_ / "many";
  std::filesystem::create_directory(files);
  constexpr size_t kCount = 65535;
  for (size_t i = 0; i < kCount; ++i) {
    const std::string path = (i + 1 < kCount ? files + "/" : dir_ / "") + std::to_string(i);
    test::WriteBytes(path, "");
  }
  zip_.SetCompressionMode(0);
  zip_.AddByMask(files + "/*", 47, "");
  ASSERT_EQ(zip_.Entries().size(), kCount - 1);
  std::string bytes = test::ReadBytes(Current());
  EXPECT_EQ(test::Le32(Bytes(bytes, bytes.size() - 22)), kEndSignature);
  EXPECT_EQ(test::Le16(Bytes(bytes, bytes.size() - 22 + 10)), kCount - 1);
  EXPECT_NE(test::Le32(Bytes(bytes, bytes.size() - 42)), 0x07064b50u) << "no Zip64 locator for 65,534 entries";

  zip_.AddByMask(dir_ / std::to_string(kCount - 1), 47, "");
  zip_.Close();
  bytes = test::ReadBytes(archive_);
  ASSERT_GT(bytes.size(), 98u);
  const size_t zip64End = bytes.size() - 98;
  EXPECT_EQ(test::Le32(Bytes(bytes, zip64End)), 0x06064b50u);
  EXPECT_EQ(Le64(Bytes(bytes, zip64End + 32)), kCount);
  EXPECT_EQ(Le64(Bytes(bytes, zip64End + 48)) + Le64(Bytes(bytes, zip64End + 40)), zip64End);
  EXPECT_EQ(test::Le16(Bytes(bytes, bytes.size() - 22 + 10)), 0xFFFFu);
  test::ExpectPythonPrints(
      "import subprocess, sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(len(z.infolist()), z.testzip())\n"
      "print('unzip -t', subprocess.run(['unzip', '-tq', sys.argv[1]], capture_output=True).returncode)\n",
      {archive_}, {"65535 None\nunzip -t 0\n"});
}

}  // namespace
}  // namespace varnock
