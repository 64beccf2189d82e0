// Names written as UTF-8 under the entry's UTF-8 flag: the bytes in both
// headers, what every reader shows, the test pass and names that collide.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

constexpr std::uint16_t kUtf8Flag = 0x0800;

struct NameCase {
  const char* file;    // on disk, below the base folder
  const char* stored;  // UTF-8 bytes in both headers
};

constexpr NameCase kAllCases[] = {
    {"plain.txt", "plain.txt"},
    {"Привет.txt", "Привет.txt"},
    {"naïve café.txt", "naïve café.txt"},
    {"日本.txt", "日本.txt"},
    {"Папка/файл.txt", "Папка/файл.txt"},
    // A byte that is no part of UTF-8 cannot stand under the flag.
    {"raw\xFF.txt", "raw_.txt"},
    {"Отчёт\xFF.txt", "Отчёт_.txt"},
};

const std::vector<NameCase>& Cases() {
  static const std::vector<NameCase> cases = test::CasesNamesHold(kAllCases);
  return cases;
}

class Utf8NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_.SetFileName(archive_);
    zip_.Open(kOpenCreate);
    zip_.SetBaseDir(dir_.Folder());
    zip_.Options().NameEncoding = neUtf8;
    contents_.resize(Cases().size());
    for (size_t i = 0; i < Cases().size(); ++i) Add(i, test::TextLike(5000, static_cast<unsigned>(i + 1)));
  }

  // Writes the file of case `index` and adds it in a call of its own.
  void Add(size_t index, const std::string& bytes) {
    const std::string path = dir_ / Cases()[index].file;
    std::filesystem::create_directories(test::Utf8Path(path).parent_path());
    test::WriteBytes(path, bytes);
    contents_[index] = bytes;
    zip_.AddByMask(path, 47, "");
  }

  std::string Current() const { return zip_.Active() ? zip_.WorkingPath() : archive_; }

  // Every entry, walked with the tests' own parser: the UTF-8 flag and the
  // UTF-8 name in both headers, no extra field, the data right behind the
  // name; then the outside readers agree.
  void ExpectEntries() {
    const test::ParsedArchive archive = test::ParseArchive(test::ReadBytes(Current()));
    ASSERT_EQ(archive.entries.size(), Cases().size());
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < Cases().size(); ++i) {
      const NameCase& c = Cases()[i];
      const test::ParsedEntry& e = archive.entries[i];
      EXPECT_EQ(test::Le16(e.local.data() + 6), kUtf8Flag) << c.file << ": local flags";
      EXPECT_EQ(test::Le16(e.central.data() + 8), kUtf8Flag) << c.file << ": central flags";
      EXPECT_EQ(e.name, c.stored);
      EXPECT_EQ(e.localName, c.stored);
      EXPECT_EQ(e.extra, "") << c.file;
      EXPECT_EQ(e.localExtra, "") << c.file;
      std::string data;
      EXPECT_TRUE(test::InflateRawExact(e.data, data) && data == contents_[i]) << c.file;
      entries.emplace_back(c.stored, contents_[i]);
    }
    test::ExpectReadersAccept(Current(), entries, kUtf8Flag);
  }

  test::TempDir dir_;
  const std::string archive_ = dir_ / "rel.zip";
  std::vector<std::string> contents_;
  TZipArchiver zip_;
};

TEST_F(Utf8NamesTest, BothHeadersHoldTheUtf8NameUnderTheFlagAndNoExtraField) { ExpectEntries(); }

TEST_F(Utf8NamesTest, EntriesCopiedBehindAReplacedOneKeepTheirNames) {
  Add(1, "replaced, so every entry behind it is parked and copied back");
  ExpectEntries();
}

TEST_F(Utf8NamesTest, EveryReaderListsTheUtf8Names) {
  zip_.Close();
  std::vector<std::string> shown;
  for (const NameCase& c : Cases()) shown.push_back(c.stored);
  test::ExpectReadersShow(archive_, shown);

  // zipfile of every version (3.11 here) takes a flagged name as UTF-8.
  std::string expected;
  for (const NameCase& c : Cases()) expected += std::to_string(kUtf8Flag) + " " + test::HexOf(c.stored) + "\n";
  test::ExpectPythonPrints(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1]) as z:\n"
      "    for i in z.infolist():\n"
      "        print(i.flag_bits, i.filename.encode('utf-8').hex())\n",
      {archive_}, {expected});
}

TEST_F(Utf8NamesTest, TestPassReadsTheEntriesAndNamesThemInUtf8) {
  std::vector<std::string> tested;
  std::vector<std::string> failed;
  zip_.OnFileProgress = [&](TBaseArchiver&, const std::string& name, double, TProcessOperation, TProgressPhase phase,
                            bool&) {
    if (phase == ppEnd) tested.push_back(name);
  };
  zip_.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& name, TProcessOperation, int, int,
                                  const std::string&, TFailureAction& action) {
    failed.push_back(name);
    action = fxaIgnore;
  };
  zip_.TestByMask("*.*", 63, "");
  std::vector<std::string> all;
  for (const NameCase& c : Cases()) all.push_back(c.stored);
  EXPECT_EQ(tested, all);
  EXPECT_EQ(failed, std::vector<std::string>{});

  // A mask beyond ASCII selects the entry whose UTF-8 name it is.
  tested.clear();
  zip_.TestByMask("привет.TXT", 63, "");
  EXPECT_EQ(tested, std::vector<std::string>{}) << "only A..Z compare without regard to case";
  zip_.TestByMask("Привет.TXT", 63, "");
  EXPECT_EQ(tested, std::vector<std::string>{"Привет.txt"});

  // A corrupted entry is reported under the name a person can read.
  const TDirItem& item = zip_.Entries()[3];
  test::FlipByte(Current(),
                 item.header.localHeaderOffset + 30 + item.header.nameLength + item.header.compressedSize / 2);
  zip_.TestByMask("*.*", 63, "");
  EXPECT_EQ(failed, std::vector<std::string>{"日本.txt"});
}

// Whether two files take one stored name depends on the names' encoding:
// CP866 folds every character it lacks into "_", UTF-8 only bytes that are
// no part of UTF-8. Case of letters is never a difference, as on Windows.
TEST(Utf8NameCollisions, FollowTheStoredNameOfTheChosenEncoding) {
  const struct {
    const char* first;
    const char* second;
    bool cp866Collides;
    bool utf8Collides;
  } cases[] = {
      {"Readme.txt", "README.TXT", true, true},
      {"a\xE2\x82\xAC.txt", "a\xE6\x97\xA5.txt", true, false},  // a€.txt, a日.txt
      {"b\xE2\x82\xAC.txt", "b\xFF.txt", true, false},          // b€.txt, a raw byte
      {"c_.txt", "c\xFF.txt", true, true},
      {"Привет.txt", "ПРИВЕТ.txt", true, true},
      {"ёжик.txt", "ЁЖИК.txt", true, true},
      {"їжак є ў.txt", "ЇЖАК Є Ў.txt", true, true},
      {"Café.txt", "CAFÉ.txt", true, true},    // CP866 lacks both: "Caf_.txt"
      {"ґанок.txt", "Ґанок.txt", true, true},  // CP866 lacks both
      {"Привет.txt", "Привёт.txt", false, false},
  };
  for (const TNameEncoding encoding : {neCp866, neUtf8}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.second) + (encoding == neUtf8 ? " utf8" : " cp866"));
      // Two files only where the system's names keep them apart: not a raw
      // byte, nor a second name differing in case only, on Windows.
      if (!test::NamesTakeAnyByte() &&
          (!IsUtf8(c.first) || !IsUtf8(c.second) || FoldLetterCase(c.first) == FoldLetterCase(c.second)))
        continue;
      test::TempDir dir;
      test::WriteBytes(dir / c.first, "first");
      test::WriteBytes(dir / c.second, "second");
      TZipArchiver zip;
      zip.SetFileName(dir / "rel.zip");
      zip.Open(kOpenCreate);
      zip.SetBaseDir(dir.Folder());
      zip.Options().NameEncoding = encoding;
      std::vector<int> failures;
      zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string&, TProcessOperation, int native, int,
                                     const std::string&, TFailureAction& action) {
        failures.push_back(native);
        action = fxaIgnore;
      };
      zip.AddByMask(dir / c.first, 47, "");
      zip.AddByMask(dir / c.second, 47, "");
      const bool collides = encoding == neUtf8 ? c.utf8Collides : c.cp866Collides;
      EXPECT_EQ(failures, collides ? std::vector<int>{60} : std::vector<int>{});
      EXPECT_EQ(zip.Entries().size(), collides ? 1u : 2u);
    }
  }
}

// An archive may be given entries of both encodings; the same file added
// again under the other one still replaces its entry.
TEST(Utf8NameCollisions, TheSameFileInTheOtherEncodingReplacesItsEntry) {
  test::TempDir dir;
  test::WriteBytes(dir / "Привет.txt", "old");
  TZipArchiver zip;
  zip.SetFileName(dir / "rel.zip");
  zip.Open(kOpenCreate);
  zip.SetBaseDir(dir.Folder());
  zip.AddByMask(dir / "Привет.txt", 47, "");
  test::WriteBytes(dir / "Привет.txt", "new");
  zip.Options().NameEncoding = neUtf8;
  zip.AddByMask(dir / "Привет.txt", 47, "");
  ASSERT_EQ(zip.Entries().size(), 1u);
  EXPECT_EQ(zip.Entries()[0].storedName, "Привет.txt");
  EXPECT_EQ(zip.Entries()[0].header.flags, kUtf8Flag);
  zip.Close();
  test::ExpectReadersAccept(dir / "rel.zip", {{"Привет.txt", "new"}}, kUtf8Flag);
}

}  // namespace
}  // namespace varnock
