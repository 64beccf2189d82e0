// Disk failures walked across whole writes: after each failure the writer
// gives its message, the file it replaces is intact (or, for a write of
// several steps, exactly as the last completed step left it), and no
// temporary file is left behind; an archive is always one that another
// reader accepts, holding the entries written before the failure.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "output/SaveNotes.h"
#include "platform/FileLayer.h"
#include "platform/Replacement.h"
#include "release/ProjectFile.h"
#include "release/Settings.h"
#include "support/DiskLayers.h"
#include "support/FailingFileLayer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {
namespace {

// A writer to walk: the file it replaces, that file's old bytes, and the write.
struct Writer {
  const char* name;
  std::string fileName;
  std::string oldContent;
  std::function<void(const std::string& path)> write;
};

std::vector<Writer> Writers() {
  TReleaseInfo record;
  record.edAppName = "Walked App";
  record.cbTeamName = "Team";
  record.dtReleaseDate = {2026, 12, 13};
  record.memDesc = "first line\r\nsecond line\r\n";
  record.memGreets = "to everyone\r\n";
  return {
      {"settings", "varnock.ini", "[Position]\r\nTop=5\r\nLeft=6\r\n\r\n; kept\r\n[Other]\r\nKey=value\r\n",
       [](const std::string& path) {
         WriteSettings(path, StoredSettings{0, 120, -40, "-", true});
       }},
      {"project", "release.vkp", ReadWholeFile(VARNOCK_ASSETS "/Projects/sample.vkp") + "\r\n[Notes]\r\nKept=yes\r\n",
       [record](const std::string& path) { SaveProject(path, record, ShortDateFormat("%d.%m.%Y")); }},
  };
}

// The stops of a walk to make here: each of `all` on Linux. The Windows
// build's tests run under Wine, where every file call passes through the
// emulated system and a walk of every byte ran past the program's timeout
// on a busy machine; there the first and last few and an even spread in
// between are walked, a different spread for every walk's length, while
// the Linux run walks each stop.
std::vector<std::uint64_t> StopsHere(const std::vector<std::uint64_t>& all) {
#ifdef _WIN32
  constexpr size_t kEnds = 8;
  constexpr size_t kSpread = 48;
  if (all.size() <= 2 * kEnds + kSpread) return all;
  std::vector<std::uint64_t> sample(all.begin(), all.begin() + kEnds);
  const size_t inner = all.size() - 2 * kEnds;
  for (size_t i = 0; i < kSpread; ++i) sample.push_back(all[kEnds + i * inner / kSpread]);
  sample.insert(sample.end(), all.end() - kEnds, all.end());
  return sample;
#else
  return all;
#endif
}

// `from` to `to`, both included, `step` apart.
std::vector<std::uint64_t> Counts(std::uint64_t from, std::uint64_t to, std::uint64_t step = 1) {
  std::vector<std::uint64_t> counts;
  for (std::uint64_t n = from; n <= to; n += step) counts.push_back(n);
  return counts;
}

// Byte counts at which to stop a write of `total` bytes in `states` steps:
// all of them for a small write; for a larger one, every count in the
// first step (the one that must leave the old file), a few around every
// step boundary and an even spread in between.
std::vector<std::uint64_t> Budgets(const std::vector<StateRecorder::State>& states) {
  const std::uint64_t total = states.back().bytesAfter;
  const std::uint64_t stride = std::max<std::uint64_t>(1, total / 400);
  std::vector<std::uint64_t> budgets;
  for (std::uint64_t n = 0; n < total; ++n) {
    bool nearBoundary = n < states.front().bytesAfter;
    for (const auto& state : states)
      nearBoundary = nearBoundary || (n + 2 >= state.bytesBefore && n <= state.bytesBefore + 2);
    if (nearBoundary || n % stride == 0) budgets.push_back(n);
  }
  return StopsHere(budgets);
}

TEST(WriteWalk, EveryFailingByteLeavesTheLastCompletedStep) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    TempDir dir;
    const std::string path = dir.File(writer.fileName);
    dir.Write(writer.fileName, writer.oldContent);
    StateRecorder recorder;
    {
      ScopedFileLayer scoped(recorder);
      writer.write(path);
    }
    ASSERT_FALSE(recorder.states.empty());
    for (const std::uint64_t budget : Budgets(recorder.states)) {
      dir.Write(writer.fileName, writer.oldContent);
      NoSyncFailingLayer layer;
      layer.writeBudget = static_cast<std::int64_t>(budget);
      std::string message;
      try {
        ScopedFileLayer scoped(layer);
        writer.write(path);
      } catch (const FileError& e) {
        message = e.what();
      }
      // The step that was running when the disk filled, and what it replaced.
      size_t step = 0;
      while (recorder.states[step].bytesAfter <= budget) ++step;
      const std::string& expected = step == 0 ? writer.oldContent : recorder.states[step - 1].content;
      const bool ok =
          message == "Unable to write to " + path && dir.Read(writer.fileName) == expected && dir.EntryCount() == 1;
      ASSERT_TRUE(ok) << "after " << budget << " bytes: message \"" << message << "\", " << dir.EntryCount()
                      << " files, content:\n"
                      << dir.Read(writer.fileName) << "\nexpected:\n"
                      << expected;
    }
  }
}

// Where the folder takes no new files, the settings, a project and a page
// are rewritten in place; on a disk with N free bytes, for every N up to
// enough, the file is the old one, whole, or the new one.
TEST(WriteWalk, InPlaceRewritesNeverCostTheOldBytes) {
  std::vector<Writer> writers = Writers();
  writers.push_back({"page", "app.nfo", std::string(300, 'o') + "\r\n",
                     [](const std::string& path) { WriteFileAtomically(path, std::string(900, 'n') + "\r\n"); }});
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    TempDir dir;
    const std::string path = dir.File(writer.fileName);
    dir.Write(writer.fileName, writer.oldContent);
    writer.write(path);
    const std::string fresh = dir.Read(writer.fileName);
    ASSERT_NE(fresh, writer.oldContent);
    bool replaced = false;
    for (const std::uint64_t room : StopsHere(Counts(0, fresh.size()))) {
      dir.Write(writer.fileName, writer.oldContent);
      bool failed = false;
      try {
        NoNewFilesSmallDisk layer(dir.Path(), room);
        ScopedFileLayer scoped(layer);
        writer.write(path);
      } catch (const FileError&) {
        failed = true;
      }
      const std::string now = dir.Read(writer.fileName);
      ASSERT_EQ(now, failed ? writer.oldContent : fresh) << "with " << room << " bytes free";
      replaced = replaced || !failed;
      ASSERT_EQ(dir.EntryCount(), 1u);
    }
    EXPECT_TRUE(replaced) << "enough room rewrites the file";
  }
}

constexpr const char* kOldNfo = "old notes\r\n";
constexpr const char* kOldDiz = "old diz\r\n";

// Saves `pages` through `layer` into dir's "out", over an NFO and a DIZ
// that exist there (`replacing`: the user answers Yes to both questions)
// or beside another file. Returns the boxes shown, warnings left out, and
// the error Save ended with.
std::vector<std::string> SaveBoxes(FileLayer& layer, const TempDir& dir, const NotesPages& pages, bool replacing) {
  std::filesystem::remove_all(dir.File("out"));
  if (replacing) {
    dir.Write("out/XYZ.nfo", kOldNfo);
    dir.Write("out/file_id.diz", kOldDiz);
  } else {
    dir.Write("out/keep", "");
  }
  ScriptedDialogs dialogs;
  dialogs.SetNextFolder(dir.File("out"));
  std::string outputFolder = "/before/", lastSaveFolder = "/before";
  std::string error;
  try {
    ScopedFileLayer scoped(layer);
    SaveNotes(dialogs, kNewStyleChooserClass, pages, outputFolder, lastSaveFolder);
  } catch (const FileError& e) {
    error = e.what();
  }
  std::vector<std::string> boxes;
  for (const auto& m : dialogs.Messages())
    if (m.caption != "Warning") boxes.push_back(m.caption + "|" + m.text);
  if (!error.empty()) boxes.push_back(error);
  return boxes;
}

// Save over an NFO and a DIZ that exist (the user answering Yes to both
// questions) and into a folder without them: each page is either the old
// file or the new one, never a part, and the boxes say which.
TEST(WriteWalk, SaveWritesEachPageWholeOrNotAtAll) {
  std::string nfo, diz = "short description\r\n";
  for (int i = 0; i < 60; ++i) nfo += "|   line " + std::to_string(i) + " of the release notes   |\r\n";
  const NotesPages pages{"XYZ", nfo, diz};
  const std::string oldNfo = kOldNfo, oldDiz = kOldDiz;
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing" : "new files");
    TempDir dir;
    const auto save = [&](FileLayer& layer) { return SaveBoxes(layer, dir, pages, replacing); };
    StateRecorder recorder;
    save(recorder);
    ASSERT_EQ(recorder.states.size(), 2u);

    for (const std::uint64_t budget : Budgets(recorder.states)) {
      NoSyncFailingLayer layer;
      layer.writeBudget = static_cast<std::int64_t>(budget);
      const std::vector<std::string> boxes = save(layer);
      const bool nfoWritten = budget >= recorder.states[0].bytesAfter;
      std::vector<std::string> expected;
      if (replacing) {
        expected = {nfoWritten ? "Information|File overwrited successful" : "Error|Can't create file!",
                    "Error|Can't create file!"};
      } else {
        const std::string failed = nfoWritten ? dir.File("out/file_id.diz") : dir.File("out/XYZ.nfo");
        expected = {"Cannot create file \"" + failed + "\". " + SystemReason(Fault::kNoSpace)};
      }
      ASSERT_EQ(boxes, expected) << "after " << budget << " bytes";
      const std::string keptNfo = nfoWritten ? nfo : (replacing ? oldNfo : "");
      ASSERT_EQ(dir.Read("out/XYZ.nfo"), keptNfo) << "after " << budget << " bytes";
      ASSERT_EQ(dir.Read("out/file_id.diz"), replacing ? oldDiz : "") << "after " << budget << " bytes";
      ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("out")), {}),
                nfoWritten || replacing ? 2 : 1)
          << "after " << budget << " bytes: a temporary file was left";
    }
  }
}

// Creating the temporary file, renaming it over the old one and flushing
// it each fail on their own.
TEST(WriteWalk, OpenRenameAndFlushFailuresKeepTheOldFile) {
  const std::function<void(FailingFileLayer&)> failures[] = {
      [](FailingFileLayer& l) { l.failCreate = true; },
      [](FailingFileLayer& l) { l.failRename = true; },
      [](FailingFileLayer& l) { l.failSync = true; },
  };
  for (const Writer& writer : Writers()) {
    for (const auto& arrange : failures) {
      SCOPED_TRACE(writer.name);
      TempDir dir;
      const std::string path = dir.File(writer.fileName);
      dir.Write(writer.fileName, writer.oldContent);
      FailingFileLayer layer;
      arrange(layer);
      try {
        ScopedFileLayer scoped(layer);
        writer.write(path);
        ADD_FAILURE() << "the write should fail";
      } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
      }
      EXPECT_EQ(dir.Read(writer.fileName), writer.oldContent);
      EXPECT_EQ(dir.EntryCount(), 1u);
    }
  }
}

// Packing as the window drives the component, the errors it lets out kept.
struct PackOutcome {
  size_t added = 0;       // AddByMask calls that returned
  std::string error;      // what ended the packing, if anything
  std::string testError;  // what left the test pass, if anything
};

PackOutcome Pack(const std::string& archive, const std::string& base, const std::string& temps,
                 const std::vector<std::string>& files) {
  PackOutcome outcome;
  TZipArchiver zip;
  zip.SetCompressionLevel(clMax);
  zip.SetCompressionMode(9);
  zip.Options().FlushBuffers = true;
  zip.SetTempDir(temps);
  try {
    zip.SetFileName(archive);
    zip.Open(kOpenCreate);
    zip.SetBaseDir(base);
    for (const std::string& file : files) {
      zip.AddByMask(file, 47, "");
      ++outcome.added;
    }
  } catch (const std::exception& e) {
    // The window leaves the archive open; closing the window closes it.
    outcome.error = e.what();
    return outcome;
  }
  try {
    zip.TestByMask("*.*", 63, "");
  } catch (const std::exception& e) {
    outcome.testError = e.what();
  }
  zip.Close();
  return outcome;
}

class ArchiveWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(6);
    std::string text, noise;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(rng() % 1000) + " of the release notes\r\n";
    for (int i = 0; i < 1500; ++i) noise += static_cast<char>(rng());
    dir_.Write("out/app.nfo", text.substr(0, 3000));
    dir_.Write("out/file_id.diz", "short description\r\n");
    dir_.Write("out/app.exe", noise);
    dir_.Write("tmp/.keep", "");
    files_ = {dir_.File("out/app.nfo"), dir_.File("out/file_id.diz"), dir_.File("out/app.exe")};
    names_ = {"app.nfo", "file_id.diz", "app.exe"};
  }

  std::string Archive() const { return dir_.File("out/release.zip"); }
  PackOutcome PackAll() { return Pack(Archive(), dir_.File("out"), dir_.File("tmp"), files_); }
  // Temporary files (the test pass makes none), and anything else that is
  // not ours.
  std::vector<std::string> Strays() const {
    std::vector<std::string> strays;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != ".keep" && name != "release.zip" &&
          std::find(names_.begin(), names_.end(), name) == names_.end())
        strays.push_back(entry.path().string());
    }
    return strays;
  }

  TempDir dir_;
  TempDir walk_;
  std::vector<std::string> files_;
  std::vector<std::string> names_;
};

// Archives kept by a walk, each with the names it must hold.
using Kept = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Reads every kept archive with Python's zipfile in one run: each must pass
// its test and hold exactly the names listed for it.
void ExpectArchivesHold(const Kept& kept) {
  std::string script = "import sys, zipfile\nexpected = [\n";
  std::vector<std::string> archives;
  for (const auto& [archive, names] : kept) {
    archives.push_back(archive);
    script += "  [";
    for (const std::string& name : names) script += "bytes.fromhex('" + HexOf(name) + "').decode('cp437'), ";
    script += "],\n";
  }
  script +=
      "]\n"
      "bad = []\n"
      "for path, names in zip(sys.argv[1:], expected):\n"
      "    try:\n"
      "        z = zipfile.ZipFile(path)\n"
      "        if z.testzip() is not None or z.namelist() != names:\n"
      "            bad.append(path + ': holds ' + ','.join(z.namelist()))\n"
      "    except Exception as e:\n"
      "        bad.append(path + ': ' + str(e))\n"
      "if len(sys.argv) - 1 != len(expected):\n"
      "    bad.append('%d archives for %d lists' % (len(sys.argv) - 1, len(expected)))\n"
      "print(str(len(bad)) + ' bad, first and last:\\n' + '\\n'.join(bad[:5] + bad[-5:]) if bad else 'ok')\n";
  ExpectPythonPrints(script, archives, {"ok\n"});
}

// The disk has N free bytes, for every N from nothing to enough; below the
// 22 bytes of an empty archive only the message and the clean folder count.
TEST_F(ArchiveWalk, ASmallDiskLeavesAValidArchiveOfTheEntriesBefore) {
  const PackOutcome full = PackAll();
  ASSERT_TRUE(full.error.empty() && full.testError.empty()) << full.error << full.testError;
  const std::uint64_t archiveSize = std::filesystem::file_size(Archive());
  // The test pass needs room for the largest entry besides the archive.
  const std::uint64_t enough = archiveSize + 3000 + 1;

  Kept kept;
  for (const std::uint64_t room : StopsHere(Counts(0, enough))) {
    std::filesystem::remove(Archive());
    PackOutcome outcome;
    {
      SmallDiskLayer layer(dir_.Path(), room);
      ScopedFileLayer scoped(layer);
      outcome = PackAll();
    }
    const std::string failure = outcome.error + outcome.testError;
    if (room == enough) {
      EXPECT_EQ(failure, "") << "with " << room << " bytes free";
    } else if (!failure.empty()) {
      // The file layer's error, or the component's own for a short write
      // of the central directory.
      ASSERT_TRUE(failure.find(SystemReason(Fault::kNoSpace)) != std::string::npos ||
                  failure == "ZipArchiver: Write to stream error - Native error: 00046")
          << room << ": " << failure;
    }
    ASSERT_EQ(Strays(), std::vector<std::string>{}) << "with " << room << " bytes free";
    // Not even an empty archive (its end record alone) fits in less.
    if (room < kEndRecordSize) continue;
    const std::string copy = walk_.File(std::to_string(room) + ".zip");
    std::filesystem::copy_file(Archive(), copy);
    kept.emplace_back(
        copy, std::vector<std::string>(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(outcome.added)));
  }
  ExpectArchivesHold(kept);
}

// Packing again over an archive packed before, on a disk with N free bytes
// for every N up to enough: the archive of that name is always either the
// one packed before, byte for byte, or the whole new one.
TEST_F(ArchiveWalk, RepackingOnASmallDiskNeverCostsTheArchivePackedBefore) {
  const PackOutcome first = PackAll();
  ASSERT_TRUE(first.error.empty() && first.testError.empty()) << first.error << first.testError;
  // A different archive packed before, so that old and new can be told apart.
  dir_.Write("out/before.txt", "packed before");
  ASSERT_TRUE(Pack(Archive(), dir_.File("out"), dir_.File("tmp"), {dir_.File("out/before.txt")}).error.empty());
  std::filesystem::remove(dir_.File("out/before.txt"));
  const std::string old = dir_.Read("out/release.zip");
  const std::uint64_t enough = std::filesystem::file_size(Archive()) + 3000 + 4000;

  Kept kept;
  size_t replaced = 0;
  for (const std::uint64_t room : StopsHere(Counts(0, enough, 7))) {
    PackOutcome outcome;
    {
      SmallDiskLayer layer(dir_.Path(), room);
      ScopedFileLayer scoped(layer);
      outcome = PackAll();
    }
    ASSERT_EQ(Strays(), std::vector<std::string>{}) << "with " << room << " bytes free";
    const std::string now = dir_.Read("out/release.zip");
    if (now == old) continue;
    ASSERT_TRUE(outcome.error.empty() && outcome.testError.empty())
        << room << ": a packing that failed replaced the archive: " << outcome.error << outcome.testError;
    ++replaced;
    walk_.Write(std::to_string(room) + ".zip", now);
    kept.emplace_back(walk_.File(std::to_string(room) + ".zip"),
                      std::vector<std::string>{"app.nfo", "file_id.diz", "app.exe"});
    dir_.Write("out/release.zip", old);
  }
  EXPECT_GT(replaced, 0u) << "enough room replaces the archive";
  ExpectArchivesHold(kept);
}

TEST_F(ArchiveWalk, OpenAndFlushFailures) {
  FailingFileLayer refuse;
  refuse.failCreate = true;
  {
    ScopedFileLayer scoped(refuse);
    const PackOutcome outcome = PackAll();
    EXPECT_EQ(outcome.error.rfind("Cannot create file \"" + Archive() + "\".", 0), 0u) << outcome.error;
  }
  EXPECT_FALSE(std::filesystem::exists(Archive()));

  FailingFileLayer unflushed;
  unflushed.failSync = true;
  PackOutcome outcome;
  {
    ScopedFileLayer scoped(unflushed);
    outcome = PackAll();
  }
  // The flush comes after the entry and its directory are written: the
  // packing stops with the error, and the file holds that whole entry.
  EXPECT_EQ(outcome.added, 0u);
  EXPECT_NE(outcome.error.find(SystemReason(Fault::kIo)), std::string::npos) << outcome.error;
  const std::string kept = walk_.File("unflushed.zip");
  std::filesystem::copy_file(Archive(), kept);
  ExpectArchivesHold({{kept, {"app.nfo"}}});
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

}  // namespace
}  // namespace varnock::test
