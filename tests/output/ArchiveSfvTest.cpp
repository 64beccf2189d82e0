// The SFV beside an archive kept in step with it through the packing
// sequence: whatever step packing stops at, an SFV that stands beside the
// archive describes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/ArchiveSfv.h"
#include "output/PackFiles.h"
#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "support/FailingFileLayer.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {
namespace {

std::string CrcText(const std::string& bytes) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(Crc32Of(bytes)));
  return hex;
}

// The one thing a reader must never see: an SFV that lists the archive with
// a CRC-32 its bytes do not have. Empty when the folder is consistent.
std::string Mismatch(const TempDir& dir) {
  if (!FileExists(dir.File("rel.sfv")) || !FileExists(dir.File("rel.zip"))) return {};
  const std::string sfv = dir.Read("rel.sfv");
  const std::string line = "rel.zip " + CrcText(dir.Read("rel.zip")) + "\r\n";
  if (sfv.find("rel.zip ") == std::string::npos || sfv.find(line) != std::string::npos) return {};
  return "rel.sfv lists rel.zip with another CRC-32: " + sfv;
}

// Every rename is a step a kill could stop after: the folder is looked at
// just before and just after each, and one rename target may be refused.
class StepWatch : public FailingFileLayer {
 public:
  explicit StepWatch(const TempDir& dir) : dir_(dir) {}
  bool Commit(const std::string& from, const std::string& to, OsError& error) override {
    Look("before a rename to " + to);
    if (to == refuse) {
      error = OsErrorFor(Fault::kAccessDenied);
      return false;
    }
    const bool done = FailingFileLayer::Commit(from, to, error);
    Look("after a rename to " + to);
    return done;
  }
  bool Remove(const std::string& path, OsError& error) override {
    if (path == refuseRemove) {
      error = OsErrorFor(Fault::kAccessDenied);
      return false;
    }
    return FailingFileLayer::Remove(path, error);
  }
  std::string refuse;
  std::string refuseRemove;
  std::vector<std::string> mismatches;
  int renames = 0;

 private:
  void Look(const std::string& when) {
    ++renames;
    if (const std::string bad = Mismatch(dir_); !bad.empty()) mismatches.push_back(when + ": " + bad);
  }
  const TempDir& dir_;
};

class ArchiveSfvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("a.txt", "first release file");
    dir_.Write("b.txt", "second release file");
  }
  // Packs the files into rel.zip with the SFV looked after as `wanted` says.
  PackOutcome Pack(ArchiveSfv& sfv, std::vector<std::string> files = {}) {
    if (files.empty()) files = {dir_.File("a.txt"), dir_.File("b.txt")};
    TZipArchiver archiver;
    PackJob job;
    job.archive = dir_.File("rel.zip");
    job.baseFolder = dir_.Folder();
    job.files = std::move(files);
    job.sfv = &sfv;
    return PackFiles(archiver, job, nullptr);
  }
  // An archive and its SFV as a pack with the SFV asked for leaves them.
  void PackWithSfv() {
    ArchiveSfv sfv(dir_.File("rel.zip"), true, "rel.sfv");
    ASSERT_EQ(Pack(sfv).closed, crWritten);
    ASSERT_TRUE(sfv.Written()) << sfv.Note();
    ASSERT_EQ(sfv.Note(), "");
  }
  TempDir dir_;
};

// The CRC-32 comes from the finished archive before it has its name; the
// old SFV is gone before the archive takes the name, and the new SFV takes
// its own after: no step between renames shows a pair that does not match.
TEST_F(ArchiveSfvTest, NoStepShowsAnSfvThatDoesNotMatchItsArchive) {
  PackWithSfv();
  for (const bool wanted : {true, false}) {
    SCOPED_TRACE(wanted ? "a new SFV" : "no new SFV");
    dir_.Write("a.txt", wanted ? "changed once" : "changed twice");
    StepWatch watch(dir_);
    ArchiveSfv sfv(dir_.File("rel.zip"), wanted, "rel.sfv");
    {
      const ScopedFileLayer scoped(watch);
      ASSERT_EQ(Pack(sfv).closed, crWritten);
    }
    EXPECT_GE(watch.renames, wanted ? 4 : 2);
    EXPECT_EQ(watch.mismatches, std::vector<std::string>{});
    EXPECT_EQ(sfv.Written(), wanted);
    EXPECT_EQ(FileExists(dir_.File("rel.sfv")), wanted);
    EXPECT_EQ(Mismatch(dir_), "");
    EXPECT_EQ(sfv.Note(), wanted ? "" : "rel.sfv described the archive replaced and was removed.");
    if (wanted) {
      EXPECT_NE(dir_.Read("rel.sfv").find("rel.zip " + CrcText(dir_.Read("rel.zip")) + "\r\n"), std::string::npos);
    }
  }
  EXPECT_EQ(dir_.EntryCount(), 3u) << "no temporary file stays";
}

// An SFV that lists other files besides the archive is no stale copy of
// ours: it stays, and a line says its archive line no longer matches. One
// that does not list the archive at all is none of this packing's business.
TEST_F(ArchiveSfvTest, AnOldSfvGoesOnlyWhenItListsTheArchiveAlone) {
  const struct {
    const char* what;
    std::string old;
    bool removed;
    std::string note;
  } cases[] = {
      {"the archive alone", "; old\r\nrel.zip 00000000\r\n", true,
       "rel.sfv described the archive replaced and was removed."},
      {"the archive alone, in other case, LF ends", "rel.ZIP 00000000\n", true,
       "rel.sfv described the archive replaced and was removed."},
      {"other files too", "; old\r\nrel.zip 00000000\r\nother file.zip 12345678\r\n", false,
       "rel.sfv lists other files too and was left as it was; its line for rel.zip no longer matches."},
      {"other files only", "other.zip 12345678\r\n", false, ""},
      {"nothing at all", "; only a comment\r\n", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("rel.sfv", c.old);
    ArchiveSfv sfv(dir_.File("rel.zip"), false, "rel.sfv");
    ASSERT_EQ(Pack(sfv).closed, crWritten);
    EXPECT_EQ(FileExists(dir_.File("rel.sfv")), !c.removed);
    if (!c.removed) {
      EXPECT_EQ(dir_.Read("rel.sfv"), c.old);
    }
    EXPECT_EQ(sfv.Note(), c.note);
    EXPECT_FALSE(sfv.Written());
  }
}

// A full disk while the SFV is written: the archive is the new one, no SFV
// of the old one stays beside it, and the failure is said.
TEST_F(ArchiveSfvTest, AFullDiskWhileTheSfvIsWrittenLeavesNoOldSfv) {
  PackWithSfv();
  const std::string oldArchive = dir_.Read("rel.zip");
  dir_.Write("a.txt", "changed");
  FailingFileLayer layer;
  layer.fullDiskPath = dir_.File("rel.sfv");
  layer.diskCapacity = 10;
  ArchiveSfv sfv(dir_.File("rel.zip"), true, "rel.sfv");
  {
    const ScopedFileLayer scoped(layer);
    ASSERT_EQ(Pack(sfv).closed, crWritten);
  }
  EXPECT_NE(dir_.Read("rel.zip"), oldArchive);
  EXPECT_FALSE(FileExists(dir_.File("rel.sfv")));
  EXPECT_TRUE(sfv.Failed());
  EXPECT_FALSE(sfv.Written());
  EXPECT_EQ(sfv.Note().rfind("Cannot create file \"" + dir_.File("rel.sfv") + "\".", 0), 0u) << sfv.Note();
  EXPECT_NE(sfv.Note().find(". The one that was there described the archive replaced and was removed."),
            std::string::npos)
      << sfv.Note();
  EXPECT_EQ(dir_.EntryCount(), 3u) << "no temporary file stays";
}

// An archive that could not take its name leaves the old pair as it was:
// the SFV removed before the rename is written back.
TEST_F(ArchiveSfvTest, AnArchiveThatCannotTakeItsNameKeepsTheOldPair) {
  PackWithSfv();
  const std::string oldArchive = dir_.Read("rel.zip");
  const std::string oldSfv = dir_.Read("rel.sfv");
  dir_.Write("a.txt", "changed");
  for (const bool wanted : {true, false}) {
    SCOPED_TRACE(wanted ? "a new SFV" : "no new SFV");
    StepWatch watch(dir_);
    watch.refuse = dir_.File("rel.zip");
    ArchiveSfv sfv(dir_.File("rel.zip"), wanted, "rel.sfv");
    {
      const ScopedFileLayer scoped(watch);
      EXPECT_EQ(Pack(sfv).closed, crFailed);
    }
    EXPECT_EQ(dir_.Read("rel.zip"), oldArchive);
    EXPECT_EQ(dir_.Read("rel.sfv"), oldSfv);
    EXPECT_EQ(sfv.Note(), "");
    EXPECT_FALSE(sfv.Written());
    EXPECT_EQ(dir_.EntryCount(), 4u) << "no temporary file stays";
  }
}

// An old SFV this packing may not read or remove stays, and the line says
// that it may no longer match, or no longer does.
TEST_F(ArchiveSfvTest, AnOldSfvThatCannotBeReadOrRemovedIsSaid) {
  const std::string old = "rel.zip 00000000\r\n";
  const std::string unread = "Cannot open file \"" + dir_.File("rel.sfv") + "\". ";
  const struct {
    const char* what;
    bool unreadable;
    std::string note;  // its start
  } cases[] = {
      {"unreadable", true,
       "rel.sfv could not be read and was left as it was; it may no longer match rel.zip. " + unread},
      {"not removable", false,
       "rel.sfv described the archive replaced and could not be removed; it no longer matches rel.zip."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("rel.sfv", old);
    StepWatch layer(dir_);
    if (c.unreadable) {
      layer.openFailPath = dir_.File("rel.sfv");
      layer.openFailures = -1;
    } else {
      layer.refuseRemove = dir_.File("rel.sfv");
    }
    ArchiveSfv sfv(dir_.File("rel.zip"), false, "rel.sfv");
    {
      const ScopedFileLayer scoped(layer);
      ASSERT_EQ(Pack(sfv).closed, crWritten);
    }
    EXPECT_EQ(dir_.Read("rel.sfv"), old);
    EXPECT_EQ(sfv.Note().substr(0, c.note.size()), c.note) << sfv.Note();
    EXPECT_FALSE(sfv.Failed());
  }
}

TEST(SfvListedNames, NamesUpToTheLastSpaceOfEveryEntryLine) {
  EXPECT_EQ(SfvListedNames("; Varnock 1.0\r\nA B.zip 0000ABCD\r\n\r\nc.zip 1\nlast"),
            (std::vector<std::string>{"A B.zip", "c.zip", "last"}));
  EXPECT_EQ(SfvListedNames(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace varnock::test
