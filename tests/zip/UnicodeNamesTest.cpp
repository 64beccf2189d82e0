// Names beyond ASCII: CP866 bytes in both headers for the old tools, and
// their UTF-8 form in an extra field that every other reader shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/Records.h"
#include "zip/StoredName.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

struct NameCase {
  const char* file;    // on disk, below the base folder
  const char* stored;  // CP866 bytes in both headers
  const char* utf8;    // the name the extra field carries; empty: no field
};

constexpr NameCase kAllCases[] = {
    {"plain.txt", "plain.txt", ""},
    {"Привет.txt", "\x8F\xE0\xA8\xA2\xA5\xE2.txt", "Привет.txt"},
    {"naïve café.txt", "na_ve caf_.txt", "naïve café.txt"},
    {"日本.txt", "__.txt", "日本.txt"},
    {"Папка/файл.txt", "\x8F\xA0\xAF\xAA\xA0/\xE4\xA0\xA9\xAB.txt", "Папка/файл.txt"},
    // Raw bytes have no UTF-8 form: the CP866 name read back stands in, and
    // needs no field when that is plain ASCII.
    {"raw\xFF.txt", "raw_.txt", ""},
    {"Отчёт\xFF.txt", "\x8E\xE2\xE7\xF1\xE2_.txt", "Отчёт_.txt"},
};

const std::vector<NameCase>& Cases() {
  static const std::vector<NameCase> cases = test::CasesNamesHold(kAllCases);
  return cases;
}

// What a reader that honours the field shows.
std::string Shown(const NameCase& c) { return *c.utf8 ? c.utf8 : c.stored; }

std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The field as the tests lay it out: id, data length, version 1, CRC-32 of
// the stored name, UTF-8 name.
std::string FieldOf(const NameCase& c) {
  const std::string utf8 = c.utf8;
  if (utf8.empty()) return {};
  return std::string("\x75\x70") + LittleEndian(static_cast<std::uint32_t>(5 + utf8.size()), 2) + '\x01' +
         LittleEndian(test::Crc32Of(c.stored), 4) + utf8;
}

class UnicodeNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_.SetFileName(archive_);
    zip_.Open(kOpenCreate);
    zip_.SetBaseDir(dir_.Folder());
    for (size_t i = 0; i < Cases().size(); ++i) Add(i, test::TextLike(5000, static_cast<unsigned>(i + 1)));
  }

  // Writes the file of case `index` and adds it in a call of its own.
  void Add(size_t index, const std::string& bytes) {
    const std::string path = dir_ / Cases()[index].file;
    std::filesystem::create_directories(test::Utf8Path(path).parent_path());
    test::WriteBytes(path, bytes);
    contents_.resize(Cases().size());
    contents_[index] = bytes;
    zip_.AddByMask(path, 47, "");
  }

  // Every entry, walked with the tests' own parser: flags clear, the CP866
  // name and the same field in both headers, the data behind the local
  // header's name and extra field; then the outside readers agree.
  void ExpectEntries() {
    // While it is open the archive is the file under its temporary name.
    const std::string path = zip_.Active() ? zip_.WorkingPath() : archive_;
    const test::ParsedArchive archive = test::ParseArchive(test::ReadBytes(path));
    ASSERT_EQ(archive.entries.size(), Cases().size());
    std::uint64_t expectedOffset = 0;
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < Cases().size(); ++i) {
      const NameCase& c = Cases()[i];
      const test::ParsedEntry& e = archive.entries[i];
      EXPECT_EQ(test::Le16(e.local.data() + 6), 0) << c.file << ": local flags";
      EXPECT_EQ(test::Le16(e.central.data() + 8), 0) << c.file << ": central flags";
      EXPECT_EQ(e.name, c.stored);
      EXPECT_EQ(e.localName, c.stored);
      EXPECT_EQ(test::HexOf(e.localExtra), test::HexOf(FieldOf(c))) << c.file;
      EXPECT_EQ(test::HexOf(e.extra), test::HexOf(FieldOf(c))) << c.file;
      EXPECT_EQ(e.localOffset, expectedOffset) << c.file;
      expectedOffset = e.localOffset + 30 + e.localName.size() + e.localExtra.size() + e.compressedSize;
      std::string data;
      EXPECT_TRUE(test::InflateRawExact(e.data, data) && data == contents_[i]) << c.file;
      entries.emplace_back(c.stored, contents_[i]);
    }
    EXPECT_EQ(archive.centralOffset, expectedOffset);
    test::ExpectReadersAccept(path, entries);
  }

  test::TempDir dir_;
  const std::string archive_ = dir_ / "rel.zip";
  std::vector<std::string> contents_;
  TZipArchiver zip_;
};

TEST_F(UnicodeNamesTest, BothHeadersHoldTheCp866NameAndNamesBeyondAsciiTheirUtf8Field) { ExpectEntries(); }

TEST_F(UnicodeNamesTest, EntriesCopiedBehindAReplacedOneKeepTheirFields) {
  Add(1, "replaced, so every entry behind it is parked and copied back");
  ExpectEntries();
}

TEST_F(UnicodeNamesTest, EveryReaderListsTheUtf8Names) {
  zip_.Close();
  std::vector<std::string> shown;
  for (const NameCase& c : Cases()) shown.push_back(Shown(c));
  test::ExpectReadersShow(archive_, shown);

  // zipfile takes the name from the field from Python 3.12 on; an older one
  // shows the stored bytes as they stand.
  // The first line says which of the two it is, so accepting either is no
  // weaker than knowing the version beforehand.
  std::vector<std::string> accepted;
  for (const bool honours : {false, true}) {
    std::string expected = honours ? "True\n" : "False\n";
    for (const NameCase& c : Cases())
      expected += test::HexOf(c.stored) + " " + (honours && *c.utf8 ? test::HexOf(c.utf8) : "=") + "\n";
    accepted.push_back(expected);
  }
  test::ExpectPythonPrints(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1]) as z:\n"
      "    print(sys.version_info >= (3, 12))\n"
      "    for i in z.infolist():\n"
      "        shown = i.filename.encode('utf-8').hex() if i.filename != i.orig_filename else '='\n"
      "        print(i.orig_filename.encode('cp437').hex(), shown)\n",
      {archive_}, accepted);
}

TEST_F(UnicodeNamesTest, TestPassFindsTheDataBehindTheExtraField) {
  std::vector<std::string> failures;
  size_t tested = 0;
  zip_.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& name, TProcessOperation, int, int,
                                  const std::string& message, TFailureAction& action) {
    failures.push_back(name + ": " + message);
    action = fxaIgnore;
  };
  zip_.OnFileProgress = [&](TBaseArchiver&, const std::string&, double, TProcessOperation, TProgressPhase phase,
                            bool&) {
    if (phase == ppEnd) ++tested;
  };
  zip_.TestByMask("*.*", 63, "");
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(tested, Cases().size());
}

TEST(Utf8NameOf, IsTheValidUtf8FormOfNamesBeyondAscii) {
  struct Case {
    std::string stored;
    std::string utf8;
    std::string carried;
  };
  const Case cases[] = {
      {"a/b.txt", "a/b.txt", ""},
      {"\x92\xA5\xE1\xE2", "Тест", "Тест"},
      {"_.txt", "😀.txt", "😀.txt"},  // four bytes, beyond CP866 and UTF-16's first plane
      {"_.txt", "\xFF.txt", ""},
      {"__.txt", "\xC0\xAF.txt", ""},              // overlong "/"
      {"___", "\xED\xA0\x80", ""},                 // a surrogate
      {"\x92_", "Т\xD0", "Т_"},                    // cut short
      {"\x92\xA5\xE1\xE2_", "Тест\x80", "Тест_"},  // a lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8NameOf(c.stored, c.utf8), c.carried) << test::HexOf(c.utf8);
}

TEST(UnicodePathField, FitsItsLengthOrIsLeftOut) {
  const std::string longest(0xFFFF - 9, 'n');
  EXPECT_EQ(UnicodePathField("x", longest).size(), 0xFFFFu);
  EXPECT_EQ(UnicodePathField("x", longest + "n"), "");
  EXPECT_EQ(UnicodePathField("x", ""), "");
}

}  // namespace
}  // namespace varnock
