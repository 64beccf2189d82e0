// Adding files: search, names, replacement, the failure protocol on add,
// the restore after errors, progress and cancel.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ExeFolder.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "support/FailingFileLayer.h"
#include "support/NoiseBytes.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/SelfExclusionCheck.h"
#include "zip/UpdateFixture.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
// The bytes of one deflate chunk at the highest compression modes.
constexpr size_t kChunk = 1572864;

using test::UpdateTest;

// Three entries are added in separate calls. The first file is then rewritten longer and added
// again, and its entry keeps first place instead of moving to the end. The entries behind it keep
// their bytes, and the empty temp folder shows that the parked copy made for the rewrite is gone
// once Close has written the archive.
TEST_F(UpdateTest, TheSameFileAddedAgainReplacesItsEntryInPlace) {
  zip_.AddByMask(Make("Read.me", "old"), 47, "");
  zip_.AddByMask(Make("b.txt", "bee"), 47, "");
  zip_.AddByMask(Make("c.txt", "sea"), 47, "");
  Make("Read.me", "new and longer");
  zip_.AddByMask(dir_ / "Read.me", 47, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Read.me", "b.txt", "c.txt"}));
  zip_.Close();
  EXPECT_EQ(zip_.LastClose(), crWritten);
  test::ExpectReadersAccept(Current(), {{"Read.me", "new and longer"}, {"b.txt", "bee"}, {"c.txt", "sea"}});
  EXPECT_TRUE(test::FolderNames(temp_.Folder()).empty()) << "parked copy removed";
}

// Two different files that map to one stored name (case, or characters the
// DOS code page lacks) never replace one another silently: the later one is
// a failed file, named with the earlier one and the stored name.
// A replaced entry's committed bytes sit in the parked copy with the
// entries behind it; however its rewrite ends, none of them may be lost.
TEST_F(UpdateTest, AReplacedEntryThatCannotBeRewrittenKeepsItsBytesAndTheEntriesBehindIt) {
  // The three ways the replacing rewrite can end: the confirmation answers Ignore, it answers
  // Abort, or the archive file fails on write, in which case no question is asked at all.
  enum Ending { kIgnored, kAborted, kWriteError };
  const struct {
    const char* name;
    Ending ending;
  } cases[] = {{"ignored", kIgnored}, {"aborted", kAborted}, {"archive write fails", kWriteError}};
  // Each case builds its own folders and archiver, so nothing left by the previous case's failure
  // carries over into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::TempDir temp;
    const std::string archive = dir / "r.zip";
    TZipArchiver zip;
    zip.SetFileName(archive);
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir.Folder());
    zip.SetTempDir(temp.Folder());
    std::vector<TFailureAction> asked;
    // The confirmation records each answer it gives. The write-error case expects nothing
    // recorded, because that failure comes out of EndUpdate as a thrown FileError instead of a
    // question.
    zip.SetFailureConfirmation([&](const std::string&) {
      asked.push_back(c.ending == kIgnored ? fxaIgnore : fxaAbort);
      return asked.back();
    });
    for (const auto& [name, bytes] : Entries{{"Read.me", "old"}, {"b.txt", "bee"}, {"c.txt", "sea"}}) {
      test::WriteBytes(dir / name, bytes);
      zip.AddByMask(dir / name, 47, "");
    }
    test::WriteBytes(dir / "Read.me", "new and longer");
    test::WriteBytes(dir / "d.txt", "dee");
    test::FailingFileLayer layer;
    // For the write error, the archive path fails once, after 10. Otherwise every open of the new
    // Read.me fails (-1 never runs out), which forces the failure question for that file.
    if (c.ending == kWriteError) {
      layer.failOncePath = FullPathOf(archive);
      layer.failOnceAfter = 10;
    } else {
      layer.openFailPath = dir / "Read.me";
      layer.openFailures = -1;
    }
    {
      // Both adds sit inside one BeginUpdate/EndUpdate pair, and nothing is written before
      // EndUpdate. That is why the throw is expected from EndUpdate and not from AddByMask.
      ScopedFileLayer scoped(layer);
      zip.BeginUpdate();
      zip.AddByMask(dir / "Read.me", 47, "");
      zip.AddByMask(dir / "d.txt", 47, "");
      if (c.ending == kWriteError)
        EXPECT_THROW(zip.EndUpdate(), FileError);
      else
        zip.EndUpdate();
    }
    // Only Ignore goes on to d.txt. Abort and the write error both end the update early, so d.txt
    // is missing. In all three cases Read.me keeps "old" and stays first, with b.txt and c.txt
    // behind it.
    EXPECT_EQ(asked.size(), c.ending == kWriteError ? 0u : 1u);
    EXPECT_EQ(zip.EndedEarly(), c.ending != kIgnored);
    Entries expected = {{"Read.me", "old"}, {"b.txt", "bee"}, {"c.txt", "sea"}};
    if (c.ending == kIgnored) expected.emplace_back("d.txt", "dee");
    std::vector<std::string> names;
    for (const TDirItem& item : zip.Entries()) names.push_back(item.storedName);
    std::vector<std::string> expectedNames;
    for (const auto& entry : expected) expectedNames.push_back(entry.first);
    EXPECT_EQ(names, expectedNames);
    test::ExpectReadersAccept(zip.WorkingPath(), expected);
    EXPECT_TRUE(test::FolderNames(temp.Folder()).empty()) << "parked copy removed";
  }
}

// Two names CP866 folds into one (names that differ in case, or hold a
// byte that is no part of UTF-8: UpdatePosixTest).
TEST_F(UpdateTest, ADifferentFileUnderATakenNameIsAFailedFile) {
  // The two names differ only in characters the default CP866 encoding lacks, so both fold to the
  // stored name a_.txt. The second file must then fail rather than replace the first.
  ExpectTakenNameFails({{"a\xE2\x82\xAC.txt", "a\xE6\x97\xA5.txt", "a_.txt"}});
}

// Files are made in the base folder, in sub and in .git. The search adds the one in sub but not
// the one in .git, and it never adds the archive or anything the exclusion mask matches.
TEST_F(UpdateTest, SearchSkipsTheArchiveItselfAndExcludedFiles) {
  Make("a.txt", "a");
  Make("b.log", "b");
  std::filesystem::create_directory(dir_ / "sub");
  std::filesystem::create_directory(dir_ / ".git");
  Make("sub/c.txt", "c");
  Make(".git/d.txt", "d");
  // Even when the archive is named directly, the search gives no entry for it.
  zip_.AddByMask(archive_, 47, "");
  EXPECT_TRUE(Names().empty());
  // The mask "*" with b.log excluded adds a.txt and sub/c.txt, in that order. The file below .git
  // is not added.
  zip_.AddByMask("*", 47, dir_ / "b.log");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "sub/c.txt"}));
  // The exclusion mask *.* matches every candidate, so nothing new comes in and the count stays at
  // two.
  zip_.AddByMask("*.*", 47, "*.*");
  EXPECT_EQ(Names().size(), 2u);
  zip_.Close();
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}, {"sub/c.txt", "c"}});
}

// Whatever names it (a mask character in its own name, the file being
// written, another name of the same file; a symbolic link:
// UpdatePosixTest), the archive never goes into itself.
TEST(SelfExclusion, TheArchiveIsNeverAddedToItself) {
  // The helper is given a lambda that returns yet another name of the archive. Here it is a hard
  // link to y[1].zip, a name whose brackets would also read as a mask set.
  test::ExpectNeverAddedToItself([](const test::TempDir& dir) {
    std::filesystem::create_hard_link(dir / "y[1].zip", dir / "hard.zip");
    return dir / "hard.zip";
  });
}

// An exclusion mask with an unclosed bracket throws EInvalidMask out of AddByMask. The position
// counts from 1 to the '[': the folder's characters, the separator, x, then '['. For a folder of
// 10 characters that gives 13.
TEST_F(UpdateTest, InvalidExclusionMaskLeavesAddByMaskAndKeepsTheArchive) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  try {
    zip_.AddByMask(Make("b.txt", "b"), 47, dir_ / "x[.zip");
    FAIL();
  } catch (const EInvalidMask& e) {
    EXPECT_EQ(std::string(e.what()),
              "'" + (dir_ / "x[.zip") + "' is an invalid mask at (" + std::to_string(dir_.Folder().size() + 3) + ")");
  }
  // After the throw the archive is still open and no update is left pending (depth 0), so a plain
  // add of b.txt goes through and both entries survive Close.
  EXPECT_TRUE(zip_.Active());
  EXPECT_EQ(zip_.UpdateDepth(), 0);
  zip_.AddByMask(dir_ / "b.txt", 47, "");
  zip_.Close();
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}, {"b.txt", "b"}});
}

// The file .two, added with 45 instead of 47, is left out. The bit with value 2, which 47 has and
// 45 lacks, is what lets hidden files in. A path that does not exist adds no entry and reports no
// failure.
TEST_F(UpdateTest, HiddenFilesNeedTheirBitAndVanishedFilesAddNothing) {
  zip_.AddByMask(Make(".one", "1"), 47, "");
  zip_.AddByMask(Make(".two", "2"), 45, "");
  zip_.AddByMask(dir_ / "gone.txt", 47, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{".one"}));
  EXPECT_TRUE(failures_.empty());
}

// A base folder that does not exist falls back to the current folder, here dir_, so the name is
// stored relative to it as sub/f.txt. The add must also leave the process's current folder as it
// found it.
TEST_F(UpdateTest, BaseThatDoesNotExistMeansTheCurrentFolder) {
  std::filesystem::create_directory(dir_ / "sub");
  const std::string file = Make("sub/f.txt", "f");
  const std::string before = CurrentFolder();
  ChangeFolder(dir_.Folder());
  zip_.SetBaseDir(dir_ / "missing/");
  zip_.AddByMask(file, 47, "");
  EXPECT_EQ(CurrentFolder(), dir_.Folder());
  ChangeFolder(before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"sub/f.txt"}));
}

TEST_F(UpdateTest, UnreadableFileGoesThroughTheProtocol) {
  // Each case gives the answers in order, the number of questions expected, and the entries the
  // archive should keep afterwards.
  struct Case {
    std::vector<TFailureAction> answers;
    size_t calls;
    Entries kept;
  };
  // Retry, Retry, Ignore against a file that never opens gives three questions, then the file is
  // skipped. Ignore and Abort each ask once. In the last case only the first open fails, so a
  // single Retry packs the file.
  const Case cases[] = {
      {{fxaRetry, fxaRetry, fxaIgnore}, 3, {{"a.txt", "a"}}},
      {{fxaIgnore}, 1, {{"a.txt", "a"}}},
      {{fxaAbort}, 1, {{"a.txt", "a"}}},
      {{fxaRetry}, 1, {{"a.txt", "a"}, {"locked.txt", "L"}}},  // the lock is gone on the retry
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    TZipArchiver zip;
    zip.SetFileName(dir / "r.zip");
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir.Folder());
    test::WriteBytes(dir / "a.txt", "a");
    test::WriteBytes(dir / "locked.txt", "L");
    zip.AddByMask(dir / "a.txt", 47, "");
    test::FailingFileLayer layer;
    layer.openFailPath = dir / "locked.txt";
    // The retry case, which keeps two entries, fails one open only; every other case fails every
    // open.
    layer.openFailures = c.kept.size() == 2 ? 1 : -1;
    std::vector<std::string> texts;
    zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& name, TProcessOperation, int native, int,
                                   const std::string& message, TFailureAction& action) {
      EXPECT_EQ(name, dir / "locked.txt");
      EXPECT_EQ(native, 33);
      texts.push_back(message);
      // The n-th call takes the n-th answer, and once the list runs out the last answer repeats.
      // With {Retry, Retry, Ignore}, the third call takes min(3,3)-1 = 2, Ignore, which ends the
      // questions.
      action = c.answers[std::min(texts.size(), c.answers.size()) - 1];
    };
    {
      ScopedFileLayer scoped(layer);
      zip.AddByMask(dir / "locked.txt", 47, "");
    }
    zip.Close();
    ASSERT_EQ(texts.size(), c.calls);
    // The handler gets the message without the cause text that the confirmation's question adds in
    // the next test.
    EXPECT_EQ(texts[0], "ZipArchiver: Cannot open file \"" + (dir / "locked.txt") + "\" - Native error: 00033");
    test::ExpectReadersAccept(dir / "r.zip", c.kept);
  }
}

// The first add has neither a handler nor a confirmation, so the locked file ends in an abort.
// Once a confirmation is set, its question carries the cause after the native error, and Ignore
// leaves only a.txt stored.
TEST_F(UpdateTest, WithoutHandlerTheConfirmationDecidesAndWithoutOneItAborts) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  const std::string locked = Make("locked.txt", "L");
  test::FailingFileLayer layer;
  layer.openFailPath = locked;
  layer.openFailures = -1;
  ScopedFileLayer scoped(layer);
  zip_.AddByMask(locked, 47, "");  // no handler, no confirmation: abort, no waiting
  std::string asked;
  zip_.SetFailureConfirmation([&](const std::string& question) {
    asked = question;
    return fxaIgnore;
  });
  zip_.AddByMask(locked, 47, "");
  EXPECT_EQ(asked, "ZipArchiver: Cannot open file \"" + locked +
                       "\" - Native error: 00033. File processing error: permission denied");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
}

// The question names what the system or the component found; only where
// the disk itself may be the reason does it keep to the disk.
TEST_F(UpdateTest, TheQuestionSaysTheCauseOfTheFailure) {
  using Fail = std::function<void(test::FailingFileLayer&, const std::string& path)>;
  // A case holds a label, how to make the failure, the expected tail of the question after "Native
  // error: ", and whether another file takes the name first.
  struct CauseCase {
    const char* what;
    Fail fail;
    const char* ending;
    // Another file was packed under the same name before.
    bool nameTaken = false;
  };
  // Builds a setup that fails only the first open of the path, with the given fault.
  const auto openFails = [](Fault fault) -> Fail {
    return [fault](test::FailingFileLayer& layer, const std::string& path) {
      layer.openFailPath = path;
      layer.openFailures = 1;
      layer.openFault = fault;
    };
  };
  // No space and an unknown fault share the wording that the disk may be full. A change and a
  // short read give the same cause text under different native codes, 61 and 34.
  const CauseCase cases[] = {
      {"denied", openFails(Fault::kAccessDenied), "00033. File processing error: permission denied"},
      {"held by another", openFails(Fault::kLocked),
       "00033. File processing error: the file is in use by another program"},
      {"gone", openFails(Fault::kNotFound), "00033. File processing error: the file does not exist"},
      {"a device error", openFails(Fault::kIo),
       "00033. File processing error: the device reported an input/output error"},
      {"no space", openFails(Fault::kNoSpace), "00033. File processing error, possibly disk is full"},
      {"unknown", openFails(Fault::kOther), "00033. File processing error, possibly disk is full"},
      {"changed",
       [](test::FailingFileLayer& layer, const std::string& path) {
         layer.changePath = path;
         layer.changeAppend = "more";
       },
       "00061. File processing error: the file changed while it was packed"},
      {"cut short",
       [](test::FailingFileLayer& layer, const std::string& path) {
         layer.shortReadPath = path;
         layer.shortReadAfter = 3;
       },
       "00034. File processing error: the file changed while it was packed"},
      {"a name taken", [](test::FailingFileLayer&, const std::string&) {},
       "00060. File processing error: two files would get the same name", true},
  };
  std::vector<std::string> asked;
  zip_.SetFailureConfirmation([&](const std::string& question) {
    asked.push_back(question);
    return fxaIgnore;
  });
  for (const CauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The archive is closed and reopened for each case. Storing no path makes other/f.txt and
    // f.txt both take the name f.txt, which produces the taken-name failure.
    zip_.Close();
    zip_.Open(kOpenCreate);
    asked.clear();
    zip_.Options().StorePath = spNoPath;
    if (c.nameTaken) {
      std::filesystem::create_directories(std::filesystem::path(dir_ / "other"));
      zip_.AddByMask(Make("other/f.txt", "another file"), 47, "");
    }
    const std::string file = Make("f.txt", "some bytes of a file");
    test::FailingFileLayer layer;
    c.fail(layer, file);
    {
      ScopedFileLayer scoped(layer);
      zip_.AddByMask(file, 47, "");
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].ends_with(" - Native error: " + std::string(c.ending))) << asked[0];
  }
}

// The file says it holds 100000 bytes, but its reads end after 40000, which is error 34. With
// Ignore the entry is dropped, and a later add still writes a sound archive.
TEST_F(UpdateTest, ShortReadIsError34AndLaterEntriesStillFollow) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  const std::string shrinking = Make("shrinks.bin", test::TextLike(100000));
  test::FailingFileLayer layer;
  layer.shortReadPath = shrinking;
  layer.shortReadAfter = 40000;
  Answer({fxaIgnore});
  {
    ScopedFileLayer scoped(layer);
    zip_.AddByMask(shrinking, 47, "");
  }
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0].second,
            "ZipArchiver: Invalid compressed size, rfs.size = 100000, count = 40000 - Native error: 00034");
  zip_.AddByMask(Make("c.txt", "c"), 47, "");
  // The failed entry left no bytes behind: each entry starts where the one
  // before ended, and the directory where the last one ends.
  const test::ParsedArchive parsed = test::ParseArchive(test::ReadBytes(Current()));
  ASSERT_EQ(parsed.entries.size(), 2u);
  // Each local header is 30 fixed bytes plus the name, and the data follows it directly. So a.txt
  // at offset 0 fixes c.txt's start at 30 + 5 + a.txt's compressed size, and the directory must
  // start where c.txt ends.
  std::uint64_t next = 0;
  for (const test::ParsedEntry& entry : parsed.entries) {
    EXPECT_EQ(entry.localOffset, next);
    next = entry.localOffset + 30 + entry.localName.size() + entry.compressedSize;
  }
  EXPECT_EQ(parsed.centralOffset, next);
  zip_.Close();
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}, {"c.txt", "c"}});
}

// A file written to while it is read would go in cut at the size it had when
// it was opened, or half old and half new: it is a failed file, as a file
// that shrinks is, whether it grew or kept its size, and Retry reads it again
// as it stands now.
TEST_F(UpdateTest, AFileChangedWhileItIsReadIsAFailedFile) {
  // 3000000 bytes is more than one chunk of 1572864 and less than two. The change comes after
  // 1000000 bytes, while the first chunk is still being read.
  const std::string original = test::TextLike(3000000);  // two chunks
  const struct {
    const char* name;
    const char* append;  // nothing: rewritten in place, its size kept
    TFailureAction answer;
  } cases[] = {
      {"grows-ignored.txt", "appended meanwhile", fxaIgnore},
      {"rewritten-ignored.txt", "", fxaIgnore},
      {"grows-aborted.txt", "appended meanwhile", fxaAbort},
      {"grows-retried.txt", "appended meanwhile", fxaRetry},
      {"rewritten-retried.txt", "", fxaRetry},
  };
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  Entries expected = {{"a.txt", "a"}};
  // All cases share one archive. Only retried files join the expected list, and a retry packs the
  // file as it stands then, with any appended text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(c.name, original);
    failures_.clear();
    Answer({c.answer});
    test::FailingFileLayer layer;
    layer.changePath = path;
    layer.changeAfter = 1000000;
    layer.changeAppend = c.append;
    {
      ScopedFileLayer scoped(layer);
      zip_.AddByMask(path, 47, "");
    }
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0].first, path);
    EXPECT_EQ(failures_[0].second,
              "ZipArchiver: File \"" + path + "\" changed while it was packed - Native error: 00061");
    if (c.answer == fxaRetry) expected.emplace_back(c.name, original + c.append);
    std::vector<std::string> names;
    for (const auto& entry : expected) names.push_back(entry.first);
    EXPECT_EQ(Names(), names);
  }
  test::ExpectReadersAccept(Current(), expected);
}

// big.bin is noise of three chunks plus 5 bytes, so it stays about as long when stored. The
// archive fails once after 2000000 of those bytes, in the middle of the data. The exception
// escapes AddByMask, only a.txt remains, and a second try succeeds.
TEST_F(UpdateTest, WriteErrorInTheMiddleRestoresTheEarlierEntries) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  const std::string big = test::NoiseBytes(3 * kChunk + 5);
  Make("big.bin", big);
  {
    test::FailingFileLayer layer;
    layer.failOncePath = FullPathOf(archive_);
    layer.failOnceAfter = 2000000;
    ScopedFileLayer scoped(layer);
    EXPECT_THROW(zip_.AddByMask(dir_ / "big.bin", 47, ""), FileError);
  }
  EXPECT_TRUE(zip_.Active());
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}});
  zip_.AddByMask(dir_ / "big.bin", 47, "");
  zip_.Close();
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}, {"big.bin", big}});
}

// The disk allows the current archive plus 100000 bytes, far short of two chunks of noise. The add
// throws, and the earlier entry still reads back.
TEST_F(UpdateTest, FullDiskStillLeavesAValidArchiveOfTheEarlierEntries) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  Make("big.bin", test::NoiseBytes(2 * kChunk));
  test::FailingFileLayer layer;
  layer.fullDiskPath = archive_;
  layer.diskCapacity = test::ReadBytes(Current()).size() + 100000;
  {
    ScopedFileLayer scoped(layer);
    EXPECT_THROW(zip_.AddByMask(dir_ / "big.bin", 47, ""), FileError);
  }
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}});
}

// The old directory is a 46-byte central header, the 5-byte name a.txt and the 22-byte end record:
// 73. The limit gives the new entry's 30 + 5 + 500 bytes room over that directory with only 40 to
// spare. That is too few for two central headers and an end record, so the error is 46 and the
// file shrinks back to oldSize.
TEST_F(UpdateTest, CentralDirectoryThatCannotBeWrittenIsError46AndRestores) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  zip_.SetCompressionMode(0);
  Make("b.bin", std::string(500, 'b'));
  const std::uint64_t oldSize = test::ReadBytes(Current()).size();
  const std::uint64_t oldDirectory = 46 + 5 + 22;
  test::FailingFileLayer layer;
  layer.fullDiskPath = archive_;
  layer.diskCapacity = oldSize - oldDirectory + 30 + 5 + 500 + 40;  // the entry fits, its directory does not
  try {
    ScopedFileLayer scoped(layer);
    zip_.AddByMask(dir_ / "b.bin", 47, "");
    FAIL();
  } catch (const EArchiverError& e) {
    EXPECT_STREQ(e.what(), "ZipArchiver: Write to stream error - Native error: 00046");
  }
  EXPECT_EQ(test::ReadBytes(Current()).size(), oldSize);
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}});
}

// Progress on one file of five text chunks. It starts at 0 with ppStart, ends at 100 with ppEnd,
// and rises at every ppProcess step in between, so there are at least 7 calls. The first step is
// 20, one chunk of five.
TEST_F(UpdateTest, ProgressIsRealAndCancelPutsTheArchiveBack) {
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  const std::string big = Make("big.txt", test::TextLike(5 * kChunk));
  std::vector<std::pair<double, TProgressPhase>> file, overall;
  zip_.OnFileProgress = [&](TBaseArchiver&, const std::string& name, double p, TProcessOperation op,
                            TProgressPhase phase, bool&) {
    EXPECT_EQ(name, big);
    EXPECT_EQ(op, poAdd);
    file.push_back({p, phase});
  };
  zip_.OnOverallProgress = [&](TBaseArchiver&, double p, TProcessOperation, TProgressPhase phase, bool&) {
    overall.push_back({p, phase});
  };
  zip_.AddByMask(big, 47, "");
  ASSERT_GE(file.size(), 7u);
  EXPECT_EQ(file.front(), std::make_pair(0.0, ppStart));
  EXPECT_EQ(file.back(), std::make_pair(100.0, ppEnd));
  for (size_t i = 1; i + 1 < file.size(); ++i) {
    EXPECT_EQ(file[i].second, ppProcess);
    EXPECT_GT(file[i].first, file[i - 1].first);
  }
  EXPECT_NEAR(file[1].first, 20.0, 0.01) << "one chunk of five";
  EXPECT_EQ(overall.front().second, ppStart);
  EXPECT_EQ(overall.back(), std::make_pair(100.0, ppEnd));

  const std::string before = test::ReadBytes(Current());
  // Cancel is set once progress reaches 40, two chunks of five. The add of more.txt is undone, and
  // the archive file is byte for byte what it was before.
  zip_.OnFileProgress = [&](TBaseArchiver&, const std::string&, double p, TProcessOperation, TProgressPhase,
                            bool& cancel) { cancel = p >= 40; };
  zip_.AddByMask(Make("more.txt", test::TextLike(5 * kChunk, 9)), 47, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "big.txt"}));
  EXPECT_EQ(test::ReadBytes(Current()), before);
}

// Without EndUpdate the depth stays 1 and the archive file is still empty. Close writes the
// pending update.
TEST_F(UpdateTest, CloseWritesAnUpdateLeftOpen) {
  zip_.BeginUpdate();
  zip_.AddByMask(Make("a.txt", "a"), 47, "");
  EXPECT_EQ(zip_.UpdateDepth(), 1);
  EXPECT_EQ(test::ReadBytes(Current()).size(), 0u);
  zip_.Close();
  test::ExpectReadersAccept(Current(), {{"a.txt", "a"}});
}

}  // namespace
}  // namespace varnock

namespace varnock {
namespace {}  // namespace
}  // namespace varnock
