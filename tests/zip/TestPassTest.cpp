// The test pass: selection, decoding in memory, and failures through the
// protocol.
#include <gtest/gtest.h>

#include <utility>

#include "platform/FileLayer.h"
#include "platform/TempFile.h"
#include "support/FailingFileLayer.h"
#include "support/NoiseBytes.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

class TestPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_.SetCompressionLevel(clMax);
    zip_.SetCompressionMode(9);
    zip_.SetFileName(archive_);
    zip_.Open(kOpenCreate);
    zip_.SetBaseDir(dir_.Folder());
    zip_.SetTempDir(temp_.Folder());
    for (const auto& [name, bytes] : files_) {
      test::WriteBytes(dir_ / name, bytes);
      zip_.AddByMask(dir_ / name, 47, "");
    }
    zip_.OnFileProgress = [this](TBaseArchiver&, const std::string& name, double, TProcessOperation op,
                                 TProgressPhase phase, bool&) {
      EXPECT_EQ(op, poTest);
      if (phase == ppEnd) tested_.push_back(name);
    };
    zip_.OnProcessFileFailure = [this](TBaseArchiver&, const std::string& name, TProcessOperation op, int, int,
                                       const std::string& message, TFailureAction& action) {
      EXPECT_EQ(op, poTest);
      failures_.push_back({name, message});
      action = answers_[std::min(failures_.size(), answers_.size()) - 1];
    };
  }

  // Flips one byte in the middle of the data of entry `index`.
  void Corrupt(size_t index) {
    const TDirItem& item = zip_.Entries()[index];
    const std::uint64_t at =
        item.header.localHeaderOffset + 30 + item.header.nameLength + item.header.compressedSize / 2;
    test::FlipByte(Current(), at);
  }

  test::TempDir dir_;
  test::TempDir temp_;
  const std::string archive_ = dir_ / "rel.zip";
  // The archive as written so far: the file under its temporary name while
  // it is open, under its own name once closed.
  std::string Current() const { return zip_.Active() ? zip_.WorkingPath() : archive_; }
  const std::vector<std::pair<std::string, std::string>> files_ = {{"a.txt", test::TextLike(200000, 1)},
                                                                   {"b.txt", test::TextLike(200000, 2)},
                                                                   {"empty", ""},
                                                                   {".c.txt", test::TextLike(1572864 + 1000, 3)}};
  TZipArchiver zip_;
  std::vector<std::string> tested_;
  std::vector<std::pair<std::string, std::string>> failures_;
  std::vector<TFailureAction> answers_ = {fxaIgnore};
};

TEST_F(TestPassTest, SoundArchivePassesWithoutAWordAndLeavesNoTemporaryFile) {
  zip_.TestByMask("*.*", 63, "");
  EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "b.txt", "empty", ".c.txt"}));
  EXPECT_TRUE(failures_.empty());
  EXPECT_TRUE(test::FolderNames(temp_.Folder()).empty());
}

TEST_F(TestPassTest, MaskAndAttributesSelectTheEntries) {
  zip_.TestByMask("*.TXT", 63, "");
  EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "b.txt", ".c.txt"}));
  tested_.clear();
  zip_.TestByMask("*.*", 61, "");
  EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "b.txt", "empty"})) << "hidden entry needs 0x02";
  tested_.clear();
  zip_.TestByMask("B.TXT", 63, "");
  EXPECT_EQ(tested_, (std::vector<std::string>{"b.txt"}));
}

TEST_F(TestPassTest, CorruptedEntryFailsWith8AndEachAnswerDoesWhatItSays) {
  struct Case {
    std::vector<TFailureAction> answers;
    size_t failures;
    std::vector<std::string> tested;
  };
  const Case cases[] = {
      {{fxaIgnore}, 1, {"a.txt", "empty", ".c.txt"}},
      {{fxaRetry, fxaRetry, fxaIgnore}, 3, {"a.txt", "empty", ".c.txt"}},
      {{fxaAbort}, 1, {"a.txt"}},
  };
  Corrupt(1);
  const std::string before = test::ReadBytes(Current());
  for (const Case& c : cases) {
    answers_ = c.answers;
    failures_.clear();
    tested_.clear();
    zip_.TestByMask("*.*", 63, "");
    ASSERT_EQ(failures_.size(), c.failures);
    for (const auto& [name, message] : failures_) {
      EXPECT_EQ(name, "b.txt");
      EXPECT_EQ(message, "ZipArchiver: Invalid size or check sum of file - Native error: 00008");
    }
    EXPECT_EQ(tested_, c.tested);
  }
  EXPECT_EQ(test::ReadBytes(Current()), before);
  EXPECT_TRUE(test::FolderNames(temp_.Folder()).empty());
}

TEST_F(TestPassTest, RetryReadsTheArchiveAgainWhetherTheEntryWasDecodedAheadOrAtItsTurn) {
  // Entries this large are decoded at their turn, small ones ahead of it.
  zip_.SetCompressionMode(0);
  test::WriteBytes(dir_ / "large.bin", test::NoiseBytes(7 << 20, 9));
  const TFileProgressEvent testEvents = std::exchange(zip_.OnFileProgress, nullptr);
  zip_.AddByMask(dir_ / "large.bin", 47, "");
  zip_.OnFileProgress = testEvents;
  for (const size_t index : {size_t{1}, size_t{3}, size_t{4}}) {
    SCOPED_TRACE(index);
    Corrupt(index);
    failures_.clear();
    tested_.clear();
    // The answer mends the byte first: only a fresh read passes.
    zip_.OnProcessFileFailure = [&](TBaseArchiver&, const std::string&, TProcessOperation, int, int, const std::string&,
                                    TFailureAction& action) {
      failures_.push_back({});
      Corrupt(index);
      action = failures_.size() < 3 ? fxaRetry : fxaAbort;
    };
    zip_.TestByMask("*.*", 63, "");
    EXPECT_EQ(failures_.size(), 1u);
    EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "b.txt", "empty", ".c.txt", "large.bin"}));
  }
  EXPECT_TRUE(test::FolderNames(temp_.Folder()).empty());
}

TEST_F(TestPassTest, LongerLocalExtraFieldShiftsTheDataAndFails) {
  // The local lengths decide where the data start, so a wrong one is caught.
  const TDirItem& item = zip_.Entries()[0];
  test::WriteAt(Current(), item.header.localHeaderOffset + 28, std::string("\x04\x00", 2));
  zip_.TestByMask("a.txt", 63, "");
  ASSERT_EQ(failures_.size(), 1u);
}

// The pass decodes in memory: no folder to write in, no byte written
// anywhere, and still each entry passes or fails on its own bytes, and a
// cancel stops it.
TEST_F(TestPassTest, PassWritesNothingAnywhereAndNeedsNoTemporaryFolder) {
  test::WriteBytes(dir_ / "plain", "x");
  const struct {
    const char* name;
    std::string tempDir;
  } cases[] = {
      // A folder under a plain file cannot exist.
      {"a temporary folder that cannot exist", dir_ / "plain/sub"},
      {"the system's temporary folder", ""},
  };
  const std::string before = test::ReadBytes(Current());
  const auto pass = [&](const char* name, const std::string& tempDir) {
    SCOPED_TRACE(name);
    // Every file that would be made is refused and not one byte may be
    // written, to any file.
    test::FailingFileLayer layer;
    layer.failTemp = true;
    layer.failCreate = true;
    layer.failTempWrites = true;
    layer.writeBudget = 0;
    ScopedFileLayer scoped(layer);
    zip_.SetTempDir(tempDir);
    failures_.clear();
    tested_.clear();
    zip_.TestByMask("*.*", 63, "");
  };
  for (const auto& c : cases) {
    pass(c.name, c.tempDir);
    EXPECT_TRUE(failures_.empty()) << failures_.front().second;
    EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "b.txt", "empty", ".c.txt"}));
  }
  Corrupt(1);
  for (const auto& c : cases) {
    pass(c.name, c.tempDir);
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0], (std::pair<std::string, std::string>{
                                "b.txt", "ZipArchiver: Invalid size or check sum of file - Native error: 00008"}));
    EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "empty", ".c.txt"}));
  }
  Corrupt(1);
  // Cancel in the middle of the large entry: the pass stops there.
  zip_.OnOverallProgress = [](TBaseArchiver&, double percent, TProcessOperation, TProgressPhase phase, bool& cancel) {
    cancel = phase == ppProcess && percent > 50;
  };
  pass("cancelled", "");
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(tested_, (std::vector<std::string>{"a.txt", "b.txt", "empty"}));
  EXPECT_EQ(test::ReadBytes(Current()), before);
  EXPECT_TRUE(test::FolderNames(temp_.Folder()).empty());
}

// An entry far larger than the pass's buffers, decoded at its turn from
// the archive: its bytes are summed on the way, whatever their number.
TEST(TestPassLarge, EntryFarLargerThanTheBuffersPassesAndItsDamageFails) {
  test::TempDir dir;
  const std::string archive = dir / "big.zip";
  test::WriteBytes(dir / "big.bin", test::TextLike(40 << 20, 4));
  TZipArchiver zip;
  zip.SetFileName(archive);
  zip.Open(kOpenCreate);
  zip.AddByMask(dir / "big.bin", 47, "");
  std::vector<std::string> failures;
  zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string&, TProcessOperation, int, int,
                                 const std::string& message, TFailureAction& action) {
    failures.push_back(message);
    action = fxaIgnore;
  };
  test::FailingFileLayer layer;
  layer.failTemp = true;
  layer.writeBudget = 0;
  {
    ScopedFileLayer scoped(layer);
    zip.TestByMask("*.*", 63, "");
  }
  EXPECT_TRUE(failures.empty());
  const TDirItem& item = zip.Entries()[0];
  // The last decoded bytes are what is damaged: only a count to the end shows it.
  test::FlipByte(zip.WorkingPath(),
                 item.header.localHeaderOffset + 30 + item.header.nameLength + item.header.compressedSize - 8);
  {
    ScopedFileLayer scoped(layer);
    zip.TestByMask("*.*", 63, "");
  }
  EXPECT_EQ(failures,
            (std::vector<std::string>{"ZipArchiver: Invalid size or check sum of file - Native error: 00008"}));
}

TEST_F(TestPassTest, OpenUpdateBracketIsError26) {
  zip_.BeginUpdate();
  try {
    zip_.TestByMask("*.*", 63, "");
    FAIL();
  } catch (const EArchiverError& e) {
    EXPECT_STREQ(e.what(),
                 "ZipArchiver: Cannot proceed when update is not ended. Preceding EndUpdate call is required. - "
                 "Native error: 00026");
  }
  zip_.EndUpdate();
  zip_.TestByMask("*.*", 63, "");
  EXPECT_EQ(tested_.size(), 4u);
}

TEST(TestPassEmpty, EmptyArchiveTestsWithoutTheProtocol) {
  test::TempDir dir;
  TZipArchiver zip;
  zip.SetFileName(dir / "e.zip");
  zip.Open(kOpenCreate);
  bool called = false;
  zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string&, TProcessOperation, int, int, const std::string&,
                                 TFailureAction&) { called = true; };
  zip.TestByMask("*.*", 63, "");
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace varnock
