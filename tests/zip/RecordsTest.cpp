// The bytes of written archives, walked with the tests' own parser.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <thread>

#include "support/NoiseBytes.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/RecordsFixture.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using test::ExpectHeadersAgree;
using test::ParsedArchive;
using test::ParsedEntry;
using test::RecordsTest;

// Length of the first deflate chunk the large-file checks expect: a file of kChunk + 1 bytes spans
// two chunks, and the first must end in a sync flush.
constexpr size_t kChunk = 1572864;

// Raw deflate of `bytes` at level 9 in one call with `flush`.
std::string DeflateAlone(const std::string& bytes, int flush) {
  // Raw deflate (negative window bits, no zlib header or trailer), matching the method-8 data
  // stored in entries, at level 9 as the fixture's clMax.
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The bound plus slack leaves room for a single deflate call to emit everything, including a
  // sync-flush marker, so nothing is left pending in the stream.
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
  // A copy, because next_in takes a non-const pointer.
  std::string in = bytes;
  z.next_in = reinterpret_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  // Trims the buffer to the bytes deflate actually wrote.
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

TEST_F(RecordsTest, EveryFieldOfEveryEntryFollowsTheLayout) {
  const std::string ten = "0123456789";
  const std::string big = test::TextLike(kChunk + 1, 7);
  const std::string cyrillic = "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82.txt";  // "Тест.txt" in UTF-8
  Add("empty.txt", "");
  Add("ten.txt", ten);
  Add("big.bin", big);
  Add(cyrillic, "named");
  Add(".hidden", "h");
  Add("locked.txt", "r");
  test::MakeReadOnly(dir_ / "locked.txt");
  // Adding the same name again replaces the entry rather than adding a seventh, which the count of
  // 6 below checks.
  zip_.AddByMask(dir_ / "locked.txt", 47, "");  // replaces the entry, now read-only
  const ParsedArchive archive = CloseAndParse();

  ASSERT_EQ(archive.entries.size(), 6u);
  EXPECT_EQ(archive.entriesOnDisk, 6);
  EXPECT_EQ(archive.entriesTotal, 6);
  std::uint64_t expectedOffset = 0;
  for (const ParsedEntry& e : archive.entries) {
    ExpectHeadersAgree(e);
    // Only the one name that is not plain ASCII carries its UTF-8 form.
    EXPECT_EQ(e.extra.size(), &e == &archive.entries[3] ? 9 + cyrillic.size() : 0) << e.name;
    EXPECT_EQ(e.localOffset, expectedOffset) << e.name;
    // Each local header is 30 fixed bytes plus name and extra, and the data follows directly with
    // no descriptor (flags are 0), so the next entry starts right after it.
    expectedOffset = e.localOffset + 30 + e.name.size() + e.extra.size() + e.compressedSize;
    // DOS time is hour*2048 + minute*32 + seconds/2 for kWhen's 05:06:08, giving 10240 + 192 + 4 =
    // 10436.
    EXPECT_EQ(e.dosTime, 5 * 2048 + 6 * 32 + 8 / 2) << e.name;
    // DOS date is (year-1980)*512 + month*32 + day, giving 41*512 + 96 + 4 = 21092 for 2021-03-04.
    EXPECT_EQ(e.dosDate, (2021 - 1980) * 512 + 3 * 32 + 4) << e.name;
  }
  EXPECT_EQ(archive.centralOffset, expectedOffset) << "central directory right behind the last entry";

  const ParsedEntry& empty = archive.entries[0];
  // An empty file is stored (method 0), not deflated.
  EXPECT_EQ(empty.method, 0);
  EXPECT_EQ(empty.crc, 0u);
  EXPECT_EQ(empty.compressedSize, 0u);
  EXPECT_EQ(empty.uncompressedSize, 0u);

  const ParsedEntry& small = archive.entries[1];
  EXPECT_EQ(small.method, 8);
  EXPECT_EQ(small.crc, test::Crc32Of(ten));
  std::string inflated;
  EXPECT_TRUE(test::InflateRawExact(small.data, inflated)) << "one raw deflate stream, nothing after it";
  EXPECT_EQ(inflated, ten);

  const ParsedEntry& large = archive.entries[2];
  EXPECT_EQ(large.uncompressedSize, big.size());
  EXPECT_EQ(large.crc, test::Crc32Of(big));
  // Deflating the first kChunk bytes alone with a sync flush must reproduce the start of the
  // entry's data byte for byte.
  const std::string firstChunk = DeflateAlone(big.substr(0, kChunk), Z_SYNC_FLUSH);
  ASSERT_GE(firstChunk.size(), 4u);
  // A sync flush ends in an empty stored block, whose length and its complement are the four bytes
  // 00 00 FF FF.
  EXPECT_EQ(firstChunk.substr(firstChunk.size() - 4), std::string("\x00\x00\xFF\xFF", 4));
  EXPECT_EQ(large.data.substr(0, firstChunk.size()), firstChunk) << "first chunk ends with the sync-flush marker";
  EXPECT_TRUE(test::InflateRawExact(large.data, inflated));
  EXPECT_TRUE(inflated == big);

  EXPECT_EQ(archive.entries[3].name, "\x92\xA5\xE1\xE2.txt") << "CP866 bytes";
  // Offset 28 of the central header is the low byte of the name length: 4 two-byte characters in
  // UTF-8 become 4 single bytes, plus ".txt", so 8 rather than 12.
  EXPECT_EQ(archive.entries[3].central[28], 8) << "length counts bytes";
  // The DOS bits (what the system adds above them: the ModeWord tests).
  EXPECT_EQ(archive.entries[0].externalAttributes & 0xFFFF, 0x20u);
  // 0x20 is the archive bit, plus 0x02 for hidden or 0x01 for read-only.
  EXPECT_EQ(archive.entries[4].externalAttributes & 0xFFFF, 0x22u) << "hidden";
  EXPECT_EQ(archive.entries[5].externalAttributes & 0xFFFF, 0x21u) << "read-only";

  test::ExpectReadersAccept(dir_ / "rel.zip", {{"empty.txt", ""},
                                               {"ten.txt", ten},
                                               {"big.bin", big},
                                               {"\x92\xA5\xE1\xE2.txt", "named"},
                                               {".hidden", "h"},
                                               {"locked.txt", "r"}});
}

// DOS dates hold the years 1980 to 2107; a file dated outside them gets the
// nearest moment inside, never the time of packing, so packing the same
// files again gives the same archive.
TEST_F(RecordsTest, DatesOutsideTheDosYearsAreClampedToTheirEnds) {
  // (1980-1980)*512 + 1*32 + 1 = 33.
  constexpr std::uint16_t kFirstDate = 0 * 512 + 1 * 32 + 1;         // 1980-01-01
  constexpr std::uint16_t kLastDate = 127 * 512 + 12 * 32 + 31;      // 2107-12-31
  // Seconds are halved, so the last second of a day, 59, is stored as 29, that is 58 seconds.
  constexpr std::uint16_t kLastTime = 23 * 2048 + 59 * 32 + 58 / 2;  // 23:59:58
  const struct {
    const char* name;
    std::time_t when;
    std::uint16_t time, date;
  } cases[] = {
      {"epoch", 0, 0, kFirstDate},
      {"before-epoch", -86400, 0, kFirstDate},
      {"1979-12-31", 315532799, 0, kFirstDate},
      {"1980-01-01", 315532800, 0, kFirstDate},
      {"1980-01-01-plus-3s", 315532803, 1, kFirstDate},
      {"2107-12-31", 4354819199, kLastTime, kLastDate},
      {"2108-01-01", 4354819200, kLastTime, kLastDate},
      {"2110-06-01", 4431067200, kLastTime, kLastDate},
  };
  // Packs every case file into a new archive with a fresh archiver at its default settings,
  // returning the archive's bytes.
  const auto pack = [&](const std::string& name) {
    TZipArchiver zip;
    zip.SetFileName(dir_ / name);
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir_.Folder());
    for (const auto& c : cases) zip.AddByMask(dir_ / c.name, 47, "");
    zip.Close();
    return test::ReadBytes(dir_ / name);
  };
  for (const auto& c : cases) {
    test::WriteBytes(dir_ / c.name, c.name);
    test::SetModifiedTime(dir_ / c.name, c.when);
  }
  const std::string first = pack("first.zip");
  const ParsedArchive archive = test::ParseArchive(first);
  ASSERT_EQ(archive.entries.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(archive.entries[i].dosDate, cases[i].date) << cases[i].name;
    EXPECT_EQ(archive.entries[i].dosTime, cases[i].time) << cases[i].name;
    EXPECT_EQ(test::Le16(archive.entries[i].local.data() + 12), cases[i].date) << cases[i].name << ": local header";
  }
  // DOS times have a two-second resolution, so after two seconds any entry dated from the packing
  // time would differ between the two archives.
  std::this_thread::sleep_for(std::chrono::seconds(2));  // a later packing time would show in any entry that took it
  EXPECT_TRUE(pack("second.zip") == first);
}

TEST_F(RecordsTest, ThreeCallsGiveThreeEntriesThreeCentralHeadersAndOneEndRecord) {
  Add("a.txt", "alpha");
  Add("b.txt", "beta");
  Add("c.txt", "gamma");
  const ParsedArchive archive = CloseAndParse();
  EXPECT_EQ(archive.localHeaderCount, 3u);
  EXPECT_EQ(archive.centralHeaderCount, 3u);
  EXPECT_EQ(archive.endRecordCount, 1u);
  ASSERT_EQ(archive.entries.size(), 3u);
  const ParsedEntry& last = archive.entries[2];
  // The names are ASCII and carry no extra field, so only the 30-byte header, name and data lie
  // between the last entry and the central directory.
  EXPECT_EQ(archive.centralOffset, last.localOffset + 30 + last.name.size() + last.compressedSize);
  test::ExpectReadersAccept(dir_ / "rel.zip", {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
}

TEST_F(RecordsTest, AfterEveryCallTheFileIsACompleteArchive) {
  Add("one.txt", "1");
  // The working file is checked after each Add, before Close, while the final name does not yet
  // exist.
  test::ExpectReadersAccept(zip_.WorkingPath(), {{"one.txt", "1"}});
  Add("two.txt", "22");
  test::ExpectReadersAccept(zip_.WorkingPath(), {{"one.txt", "1"}, {"two.txt", "22"}});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "rel.zip")) << "the archive takes its name at Close";
  zip_.Close();
  test::ExpectReadersAccept(dir_ / "rel.zip", {{"one.txt", "1"}, {"two.txt", "22"}});
}

TEST_F(RecordsTest, ChunkedStreamCostsAtMostATenthOfAPercentOverOneStream) {
  // Three full chunks plus a remainder, so the data is four chunks, each boundary costing a
  // sync-flush marker.
  const std::string text = test::TextLike(3 * kChunk + 12345, 3);
  Add("text.txt", text);
  const ParsedArchive archive = CloseAndParse();
  ASSERT_EQ(archive.entries.size(), 1u);
  // The reference is the same text deflated as a single stream at level 9; the chunked entry may
  // exceed it by at most 0.1%.
  const double single = static_cast<double>(DeflateAlone(text, Z_FINISH).size());
  EXPECT_LE(archive.entries[0].compressedSize, single * 1.001);
  test::ExpectReadersAccept(dir_ / "rel.zip", {{"text.txt", text}});
}

TEST_F(RecordsTest, ModeZeroStoresTheBytesUnchanged) {
  // Set before any Add, this overrides SetUp's clMax for both entries.
  zip_.SetCompressionLevel(clNone);
  // Noise bytes do not compress, and at kChunk + 99 they cross a chunk boundary, so the stored
  // data must still equal the input exactly.
  const std::string noise = test::NoiseBytes(kChunk + 99);
  Add("noise.bin", noise);
  Add("empty", "");
  const ParsedArchive archive = CloseAndParse();
  ASSERT_EQ(archive.entries.size(), 2u);
  EXPECT_EQ(archive.entries[0].method, 0);
  EXPECT_TRUE(archive.entries[0].data == noise);
  EXPECT_EQ(archive.entries[0].crc, test::Crc32Of(noise));
  test::ExpectReadersAccept(dir_ / "rel.zip", {{"noise.bin", noise}, {"empty", ""}});
}

// An entry whose stored bytes end in an end record of their own (a stored
// ZIP packed last) must not be taken for the archive's end when the next
// central directory is placed.
TEST_F(RecordsTest, StoredArchiveAsLastEntryKeepsItsBytes) {
  // Mode 0 makes the next entries stored, so the inner archive's bytes, end record included, land
  // unchanged inside the outer one.
  zip_.SetCompressionMode(0);
  Add("first.txt", "first");
  const std::string inner = test::ReadBytes(dir_ / "rel.zip");
  Add("inner.zip", inner);
  // after.txt is deflated again and appended after the stored archive, so the central directory is
  // placed again after an entry ending in an end record.
  zip_.SetCompressionMode(9);
  Add("after.txt", "after");
  const ParsedArchive archive = CloseAndParse();
  ASSERT_EQ(archive.entries.size(), 3u);
  test::ExpectReadersAccept(dir_ / "rel.zip", {{"first.txt", "first"}, {"inner.zip", inner}, {"after.txt", "after"}});
}

}  // namespace
}  // namespace varnock
