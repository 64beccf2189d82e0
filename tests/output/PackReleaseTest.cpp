// Pack without a window: the archive's name and place, the question before
// replacing it, the component's failure box, and every way Pack can fail.
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "PackReleaseFixture.h"
#include "output/ErrorReport.h"
#include "output/NameCheck.h"
#include "output/PackFiles.h"
#include "output/PackProgress.h"
#include "output/PackRelease.h"
#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "release/ReleaseFileName.h"
#include "support/FailingFileLayer.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"

using namespace std::string_literals;

namespace varnock::test {
namespace {

TEST_F(PackReleaseTest, PacksTheChosenFilesBesideThemTestsAndReports) {
  dialogs_.SetNextFileNames(AllThree());
  ASSERT_TRUE(Pack());

  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  const FileDialogRequest& request = dialogs_.FileRequests()[0];
  EXPECT_EQ(request.name, "OpenForZIP");
  EXPECT_EQ(request.title, "Select files for archivation");
  EXPECT_EQ(request.folder, Out());
  EXPECT_EQ(request.filter, "Release files (*.nfo *.diz *.exe);;All files (*)");

  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{Created()});
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Information);
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{OutFolder()});
  EXPECT_EQ(CurrentFolder() + kSeparator, Out()) << "the chosen files' folder stays current";
  EXPECT_FALSE(archiver_.Active());
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"app.exe", kExe}});
}

TEST_F(PackReleaseTest, ArchiveNameFromTheRecord) {
  const struct {
    const char* fileName;
    const char* insteadSpace;
    const char* type;
    const char* suffix;
    const char* archive;
  } cases[] = {
      {"My_App", "_", "Keygen", "xyz", "My_App_Keygen-xyz.zip"},
      {"My_App", "_", "", "", "My_App_-.zip"},
      {"My_App", "", "Keygen", "xyz", "My_AppKeygen-xyz.zip"},  // no character to insert: nothing is
      {"my.app", ".", "keygen", "XYZ", "my.app.keygen-XYZ.zip"},
      // The record's UTF-8 is the file name's; a character of several bytes
      // joins the parts whole.
      {"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430", "\u0451", "Full", "xyz",
       "\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430\u0451Full-xyz.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    record_.edFileName = c.fileName;
    record_.edFileNameType = c.type;
    record_.cbSuffix = c.suffix;
    insteadSpace_ = c.insteadSpace;
    dialogs_.SetNextFileNames({Out() + "file_id.diz"});
    ASSERT_TRUE(Pack());
    ExpectArchiveHolds(Out() + c.archive, {{"file_id.diz", kDiz}});
  }
  EXPECT_EQ(NamesIn(Out()), 3u + std::size(cases));
}

// A name that leaves the folder, or that Windows could not store (a "?" left
// by a character the code page lacks among them), is refused before the
// chooser: the user changes the field, there is no going on.
TEST_F(PackReleaseTest, ArchiveNameThatIsNoPlainFileNameIsRefused) {
  const struct {
    std::string TReleaseInfo::*field;
    const char* value;
    const char* insteadSpace;
  } cases[] = {
      {&TReleaseInfo::edFileName, "../My_App", "_"},
      {&TReleaseInfo::edFileNameType, "a/b", "_"},
      {&TReleaseInfo::cbSuffix, "x\\y", "_"},
      {&TReleaseInfo::cbSuffix, "xyz", "/"},
      {&TReleaseInfo::edFileName, "test-?-?-?", "-"},
      {&TReleaseInfo::edFileName, "C:My_App", "_"},
      {&TReleaseInfo::edFileNameType, "*", "_"},
      {&TReleaseInfo::edFileNameType, "\"Keygen\"", "_"},
      {&TReleaseInfo::cbSuffix, "<nl>", "_"},
      {&TReleaseInfo::cbSuffix, "a|b", "_"},
      {&TReleaseInfo::cbSuffix, "", ":"},
      {&TReleaseInfo::edFileName, "My\tApp", "_"},
      {&TReleaseInfo::edFileName, "My_App\r\n", "_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value + std::string(c.insteadSpace));
    TReleaseInfo record = record_;
    record.*c.field = c.value;
    dialogs_.ClearRecords();
    EXPECT_TRUE(RunHandler(dialogs_, [&] { PackRelease(dialogs_, archiver_, record, c.insteadSpace, Out()); }));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].caption, "Error");
    EXPECT_EQ(dialogs_.Messages()[0].text, FileNameRefusal(ArchiveName(record, c.insteadSpace)));
    EXPECT_NE(dialogs_.Messages()[0].text.find("may not hold \\ / : * ? \" < > | or a control character."),
              std::string::npos);
    EXPECT_TRUE(dialogs_.FileRequests().empty()) << "refused before the chooser";
    EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  }
  EXPECT_EQ(NamesIn(Out()), 3u);
  EXPECT_EQ(NamesIn(folder_.Path()), 1u);
}

// What comes before the first dot of the archive's name can be a device's
// name on Windows ("LPT1.v2_Full-nl.zip" is the printer port): refused
// there before the chooser, where packing would only fail once it was done.
// Elsewhere it is an ordinary name, and so is "LPT1_Full-nl.zip" everywhere.
TEST_F(PackReleaseTest, ArchiveNamedForAWindowsDeviceIsRefusedThereBeforeTheChooser) {
  constexpr bool kWindows = test::kWindowsBuild;
  const struct {
    const char* fileName;
    const char* insteadSpace;
    bool device;
  } cases[] = {{"LPT1.v2", "_", true}, {"con.", "", true}, {"LPT1", "_", false}, {"COM10.v2", "_", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    TReleaseInfo record = record_;
    record.edFileName = c.fileName;
    dialogs_.ClearRecords();
    EXPECT_TRUE(RunHandler(dialogs_, [&] { PackRelease(dialogs_, archiver_, record, c.insteadSpace, Out()); }));
    if (c.device && kWindows) {
      ASSERT_EQ(dialogs_.Messages().size(), 1u);
      EXPECT_EQ(dialogs_.Messages()[0].caption, "Error");
      EXPECT_EQ(dialogs_.Messages()[0].text, "Can't create file \"" + ArchiveName(record, c.insteadSpace) + "\": \"" +
                                                 std::string(c.fileName).substr(0, std::string(c.fileName).find('.')) +
                                                 "\" is the name of a device on Windows, not of a file.");
      EXPECT_TRUE(dialogs_.FileRequests().empty()) << "refused before the chooser";
    } else {
      EXPECT_TRUE(dialogs_.Messages().empty());
      EXPECT_EQ(dialogs_.FileRequests().size(), 1u) << "the files are asked for";
    }
  }
  EXPECT_EQ(NamesIn(Out()), 3u);
}

// An empty suffix gives the archive a name ending in "-.zip": asked about
// before the chooser; No ends Pack with nothing chosen or written.
TEST_F(PackReleaseTest, EmptySuffixIsAskedAboutFirst) {
  const std::string question =
      "Warning|The suffix is empty: the archive will be saved as \"My_App_Keygen-.zip\". Continue?";
  record_.cbSuffix = "";
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFileNames(AllThree());
  ASSERT_TRUE(Pack());
  ASSERT_EQ(dialogs_.Boxes(), std::vector<std::string>{question});
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(dialogs_.FileRequests().empty()) << "asked before the chooser";
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  EXPECT_EQ(NamesIn(Out()), 3u);
  EXPECT_EQ(CurrentFolder(), startFolder_);

  dialogs_.ClearRecords();
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  ASSERT_TRUE(Pack());
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{question, Created("My_App_Keygen-.zip")}));
  ExpectArchiveHolds(Out() + "My_App_Keygen-.zip", {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"app.exe", kExe}});
}

TEST_F(PackReleaseTest, CancelWritesNothingAndShowsNothing) {
  dialogs_.SetNextFileNames({});
  ASSERT_TRUE(Pack());
  EXPECT_TRUE(dialogs_.Boxes().empty());
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  EXPECT_EQ(NamesIn(Out()), 3u);
  EXPECT_EQ(CurrentFolder(), startFolder_);
}

TEST_F(PackReleaseTest, ExistingArchiveBesideTheFiles) {
  folder_.Write("out/My_App_Keygen-xyz.zip", "old archive");
  const std::string question = "Warning|File My_App_Keygen-xyz.zip already exist. Overwrite?";

  dialogs_.SetNextFileNames(AllThree());
  dialogs_.SetNextAnswer(MessageAnswer::No);
  ASSERT_TRUE(Pack());
  ASSERT_EQ(dialogs_.Boxes(), std::vector<std::string>{question});
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(folder_.Read("out/My_App_Keygen-xyz.zip"), "old archive");
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());

  // Yes: made anew from the files chosen now.
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({Out() + "xyz.nfo"});
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  ASSERT_TRUE(Pack());
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{question, Created()}));
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}});

  // Files chosen in a sub-folder: no question about the archive in the
  // output folder; the new one goes beside them, and a file outside that
  // folder is stored under its bare name.
  folder_.Write("out/sub/app.exe", kExe);
  const std::string before = folder_.Read("out/My_App_Keygen-xyz.zip");
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({Out() + "sub/app.exe", Out() + "file_id.diz"});
  ASSERT_TRUE(Pack());
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{Created(kArchive, Out() + "sub" + kSeparator)});
  EXPECT_EQ(CurrentFolder() + kSeparator, folder_.File("out/sub/"));
  EXPECT_EQ(folder_.Read("out/My_App_Keygen-xyz.zip"), before);
  ExpectArchiveHolds(Out() + "sub/" + kArchive, {{"app.exe", kExe}, {"file_id.diz", kDiz}});
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{folder_.File("out/sub")});

  // A name typed with its folder in the chooser's folder keeps that folder.
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({Out() + "sub/app.exe", Out() + "file_id.diz"}, OutFolder());
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  ASSERT_TRUE(Pack());
  ExpectArchiveHolds(Out() + kArchive, {{"sub/app.exe", kExe}, {"file_id.diz", kDiz}});
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{OutFolder()});
}

// The archive chosen among its own files would be written over before it
// was read: refused in an error box before the question about replacing it,
// by its name or a hard link (a symbolic link: PackReleasePosixTest), and
// nothing is packed.
TEST_F(PackReleaseTest, TheArchiveAmongTheChosenFilesIsRefused) {
  folder_.Write("out/My_App_Keygen-xyz.zip", "old archive");
  std::filesystem::create_hard_link(Out() + kArchive, Out() + "hard.zip");
  ExpectChosenArchiveRefused({Out() + kArchive, Out() + "hard.zip"}, 5);
}

TEST_F(PackReleaseTest, FailedFilesAreAskedAboutAndPackingGoesOn) {
  const std::string failureSuffix = ". File processing error: permission denied";
  test::FailingFileLayer faults;
  faults.openFailPath = Out() + "file_id.diz";
  faults.openFailures = -1;
  ScopedFileLayer seam(faults);

  // A file that cannot be read: Retry tries it again, Ignore leaves it out.
  dialogs_.SetNextFileNames(AllThree());
  dialogs_.SetNextAnswer(MessageAnswer::Retry);
  dialogs_.SetNextAnswer(MessageAnswer::Ignore);
  ASSERT_TRUE(Pack());
  const std::string cannotOpen =
      "Confirm|ZipArchiver: Cannot open file \"" + Out() + "file_id.diz\" - Native error: 00033" + failureSuffix;
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{cannotOpen, cannotOpen, Created()}));
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::AbortRetryIgnore);
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Question);
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"app.exe", kExe}});

  // A chosen file that is gone by the time it is added is asked about the
  // same way instead of being left out without a word.
  faults.openFailPath.clear();
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({Out() + "xyz.nfo", Out() + "gone.exe", Out() + "app.exe"});
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  dialogs_.SetNextAnswer(MessageAnswer::Retry);
  dialogs_.SetNextAnswer(MessageAnswer::Abort);
  ASSERT_TRUE(Pack());
  const std::string gone = "Confirm|ZipArchiver: Cannot open file \"" + Out() +
                           "gone.exe\" - Native error: 00033. File processing error: the file does not exist";
  // Abort ends the packing early: the archive packed before stays as it was.
  const std::string kept =
      "Warning|Packing did not complete. The previous archive " + std::string(kArchive) + " was kept as it was.";
  EXPECT_EQ(dialogs_.Boxes(),
            (std::vector<std::string>{"Warning|File " + std::string(kArchive) + " already exist. Overwrite?", gone,
                                      gone, kept}));
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"app.exe", kExe}});

  // The test pass reads back what was not written: the component's box
  // first (Abort ends the pass), then word that the archive packed before
  // was kept.
  faults.garbleReadPath = Out() + kArchive;
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames(AllThree());
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  dialogs_.SetNextAnswer(MessageAnswer::Abort);
  ASSERT_TRUE(Pack());
  ASSERT_EQ(dialogs_.Messages().size(), 3u);
  EXPECT_EQ(dialogs_.Messages()[1].text,
            "ZipArchiver: Invalid size or check sum of file - Native error: 00008. File processing error, possibly "
            "disk is full");
  EXPECT_EQ(dialogs_.Boxes()[2], kept) << "an archive that did not pass its test replaces nothing";
  EXPECT_FALSE(archiver_.Active());
  faults.garbleReadPath.clear();
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"app.exe", kExe}});
}

// Abort, whatever file it answers, ends a Pack that had no archive of that
// name before with none at all, not one of the files packed so far.
TEST_F(PackReleaseTest, AbortWritesNoArchiveWhereThereWasNone) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::function<void(test::FailingFileLayer&)> fault;
  } cases[] = {
      {"a chosen file that is gone",
       {Out() + "xyz.nfo", Out() + "file_id.diz", Out() + "gone.exe", Out() + "app.exe"},
       [](test::FailingFileLayer&) {}},
      {"a file that cannot be read", AllThree(),
       [&](test::FailingFileLayer& f) {
         f.openFailPath = Out() + "file_id.diz";
         f.openFailures = -1;
       }},
      {"the test pass", AllThree(), [&](test::FailingFileLayer& f) { f.garbleReadPath = Out() + kArchive; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FailingFileLayer faults;
    c.fault(faults);
    ScopedFileLayer seam(faults);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames(c.files);
    dialogs_.SetNextAnswer(MessageAnswer::Abort);
    ASSERT_TRUE(Pack());
    ASSERT_EQ(dialogs_.Messages().size(), 2u) << "one question, nothing asked after Abort";
    EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(dialogs_.Boxes()[1], "Warning|Packing did not complete. No archive was written.");
    EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{OutFolder()});
    EXPECT_FALSE(archiver_.Active());
    EXPECT_EQ(NamesIn(Out()), 3u) << "neither the archive nor its temporary file";
  }
}

// Every file goes into one update: the archive reaches the disk once, when
// it takes its name, however many files there are.
TEST_F(PackReleaseTest, TheArchiveIsFlushedOnceWhateverTheFileCount) {
  std::vector<int> syncs;
  for (const std::vector<std::string>& files : {std::vector<std::string>{Out() + "xyz.nfo"}, AllThree()}) {
    std::filesystem::remove(Out() + kArchive);
    test::FailingFileLayer counting;
    ScopedFileLayer seam(counting);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames(files);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{Created()});
    syncs.push_back(counting.syncs);
  }
  EXPECT_EQ(syncs[0], syncs[1]);
  EXPECT_GE(syncs[1], 1) << "flushed before it takes its name";
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"app.exe", kExe}});
}

TEST_F(PackReleaseTest, ErrorLeavingTheTestPassIsReportedAndPackGoesOn) {
  test::FailingFileLayer faults;
  faults.readFailPath = Out() + kArchive;
  ScopedFileLayer seam(faults);
  dialogs_.SetNextFileNames(AllThree());
  ASSERT_TRUE(Pack());
  EXPECT_EQ(dialogs_.Boxes(), (std::vector<std::string>{"Error|Error occured in the archive file", Created()}));
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{OutFolder()});
  EXPECT_FALSE(archiver_.Active());
  faults.readFailPath.clear();
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"app.exe", kExe}});
}

TEST_F(PackReleaseTest, ErrorsOfOpenAndAddReachTheGenericReport) {
  // A folder in the archive's place: Open cannot create it.
  folder_.Write("out/My_App_Keygen-xyz.zip/inside", "");
  dialogs_.SetNextFileNames(AllThree());
  EXPECT_FALSE(Pack());
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Varnock|Cannot create file \"" + Out() + kArchive + "\". " +
                                                       SystemReason(Fault::kIsFolder)});
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  EXPECT_FALSE(archiver_.Active());

  // The disk fills up while the second file is added: the report, no
  // success, and no archive, not even of the first file.
  folder_.Write("sub/xyz.nfo", kNfo);
  folder_.Write("sub/app.exe", kExe);
  test::FailingFileLayer faults;
  faults.fullDiskPath = folder_.File("sub/") + kArchive;
  faults.diskCapacity = 4000;
  ScopedFileLayer seam(faults);
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({folder_.File("sub/xyz.nfo"), folder_.File("sub/app.exe")});
  EXPECT_FALSE(Pack());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Varnock");
  const std::string& report = dialogs_.Messages()[0].text;
  EXPECT_NE(report.find(SystemReason(Fault::kNoSpace)), std::string::npos) << report;
  const std::string noArchive = ". No archive was written.";
  ASSERT_GE(report.size(), noArchive.size());
  EXPECT_EQ(report.substr(report.size() - noArchive.size()), noArchive) << report;
  EXPECT_TRUE(dialogs_.OpenedFolders().empty());
  EXPECT_FALSE(archiver_.Active()) << "given up at once: no temporary file waits for the next Pack";
  EXPECT_EQ(NamesIn(folder_.File("sub")), 2u) << "neither the archive nor its temporary file";

  // The chosen files' folder is gone: the archive cannot go beside them.
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({folder_.File("gone/app.exe")});
  EXPECT_FALSE(Pack());
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Varnock|Cannot change to folder \"" + folder_.File("gone") +
                                                       "\". " + SystemReason(Fault::kNotFound)});
}

// One update that stops before it is written gives nothing the archive's
// name and takes nothing away from it, also when another run finished an
// archive there while this one ran.
TEST(PackFilesStopped, LeavesTheArchiveAnotherRunFinished) {
  TempDir dir;
  dir.Write("mine.txt", "mine");
  dir.Write("theirs.txt", "theirs");
  std::string theirs;
  TZipArchiver archiver;
  PackJob job;
  job.archive = dir.File("out.zip");
  job.baseFolder = dir.Folder();
  job.files = {dir.File("mine.txt")};
  job.admit = [&](const std::string&, bool) {
    TZipArchiver other;
    other.SetFileName(dir.File("out.zip"));
    other.Open(kOpenCreate);
    other.SetBaseDir(dir.Folder());
    other.AddByMask(dir.File("theirs.txt"), kAddFileAttributes, "");
    other.Close();
    theirs = dir.Read("out.zip");
    return true;
  };
  job.stop = [&] { return !theirs.empty(); };
  const PackOutcome outcome = PackFiles(archiver, job, nullptr);
  EXPECT_TRUE(outcome.noneWritten) << "this run wrote no archive";
  ASSERT_FALSE(theirs.empty());
  EXPECT_EQ(dir.Read("out.zip"), theirs);
  EXPECT_EQ(dir.EntryCount(), 3u) << "no temporary file left";
}

// Remembers every rename onto a name and every removal of one.
class NameTouches : public FileLayer {
 public:
  bool Commit(const std::string& from, const std::string& to, OsError& error) override {
    touched.push_back(to);
    return FileLayer::Commit(from, to, error);
  }
  bool CommitIfAbsent(const std::string& from, const std::string& to, OsError& error) override {
    touched.push_back(to);
    return FileLayer::CommitIfAbsent(from, to, error);
  }
  bool Remove(const std::string& path, OsError& error) override {
    touched.push_back(path);
    return FileLayer::Remove(path, error);
  }
  std::vector<std::string> touched;
};

// Asks to stop at the first report of `at`, or only notes that it came.
class StopAt : public PackProgress {
 public:
  StopAt(Step at, bool stop) : at_(at), stop_(stop) {}
  void Begin() override {}
  bool Report(Step step, const std::string&, int, int) override {
    if (step == at_) reached = true;
    return reached && stop_;
  }
  void End() noexcept override {}
  bool reached = false;

 private:
  Step at_;
  bool stop_;
};

// However a pack with no archive before stops, after files went in or in
// the test pass after all of them, it writes no archive without ever giving
// anything the archive's name or removing that name: only its temporary
// file goes.
TEST(PackFilesStopped, NeverRenamesOntoTheNameNorRemovesIt) {
  using Step = PackProgress::Step;
  struct Case {
    const char* what;
    Step at;
    bool cancel;  // the progress's Cancel; otherwise a stop from outside (a signal)
  };
  for (const Case& c :
       {Case{"cancel while adding", Step::Adding, true}, Case{"cancel in the test pass", Step::Testing, true},
        Case{"signal while adding", Step::Adding, false}, Case{"signal in the test pass", Step::Testing, false}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("a.txt", std::string(70000, 'a'));
    dir.Write("b.txt", "bee");
    NameTouches layer;
    const ScopedFileLayer seam(layer);
    StopAt progress(c.at, c.cancel);
    TZipArchiver archiver;
    PackJob job;
    job.archive = dir.File("out.zip");
    job.baseFolder = dir.Folder();
    job.files = {dir.File("a.txt"), dir.File("b.txt")};
    job.stop = [&] { return !c.cancel && progress.reached; };
    const PackOutcome outcome = PackFiles(archiver, job, &progress);
    ASSERT_TRUE(progress.reached);
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.testError);
    EXPECT_EQ(outcome.cancelled, c.cancel);
    EXPECT_TRUE(outcome.noneWritten);
    EXPECT_EQ(outcome.closed, crDiscarded);
    for (const std::string& name : layer.touched) EXPECT_NE(name, dir.File("out.zip")) << "the name was touched";
    EXPECT_EQ(dir.EntryCount(), 2u) << "neither an archive nor a temporary file";
  }
}

// The SFV goes with its archive: one question covers both, an SFV alone is
// asked about as the archive is, and only a whole pack writes it.
TEST_F(PackReleaseTest, SfvIsAskedAboutWithItsArchiveAndWrittenOnlyForAWholePack) {
  const std::string sfv = Out() + "My_App_Keygen-xyz.sfv";
  const auto pack = [&](std::vector<std::string> files, const std::vector<MessageAnswer>& answers) {
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames(std::move(files));
    for (MessageAnswer answer : answers) dialogs_.SetNextAnswer(answer);
    return RunHandler(dialogs_, [&] { PackRelease(dialogs_, archiver_, record_, "_", Out(), nullptr, true); });
  };
  // The line names the archive and the CRC-32 of its bytes on the disk.
  const auto expectSfvOfArchive = [&] {
    const std::string zip = folder_.Read("out/" + std::string(kArchive));
    const std::string text = folder_.Read("out/My_App_Keygen-xyz.sfv");
    char crc[9];
    std::snprintf(
        crc, sizeof crc, "%08X",
        static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(zip.data()), static_cast<uInt>(zip.size()))));
    EXPECT_EQ(text.substr(0, 11 + std::string(ProgramVersion()).size()),
              "; Varnock " + std::string(ProgramVersion()) + " ");
    EXPECT_EQ(text.substr(text.find("\r\n") + 2), std::string(kArchive) + " " + crc + "\r\n");
  };

  folder_.Write("out/My_App_Keygen-xyz.sfv", "old sfv");
  ASSERT_TRUE(pack(AllThree(), {MessageAnswer::No}));
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Warning|File My_App_Keygen-xyz.sfv already exist. Overwrite?"});
  EXPECT_EQ(folder_.Read("out/My_App_Keygen-xyz.sfv"), "old sfv");
  EXPECT_FALSE(FileExists(Out() + kArchive));
  ASSERT_TRUE(pack(AllThree(), {MessageAnswer::Yes}));
  EXPECT_EQ(dialogs_.Boxes().back(), Created());
  expectSfvOfArchive();

  // Archive and SFV there: the archive's question alone, and Yes for both.
  folder_.Write("out/My_App_Keygen-xyz.sfv", "old sfv");
  ASSERT_TRUE(pack({Out() + "app.exe"}, {MessageAnswer::Yes}));
  EXPECT_EQ(dialogs_.Boxes(),
            (std::vector<std::string>{"Warning|File My_App_Keygen-xyz.zip already exist. Overwrite?", Created()}));
  expectSfvOfArchive();

  // A file that is gone: Abort keeps both as they were; Ignore packs the
  // rest, says why there is no SFV, and removes the one there, which
  // described the archive replaced.
  const std::string zip = folder_.Read("out/" + std::string(kArchive));
  const std::string oldSfv = "; old\r\n" + std::string(kArchive) + " 00000000\r\n";
  folder_.Write("out/My_App_Keygen-xyz.sfv", oldSfv);
  ASSERT_TRUE(pack({Out() + "app.exe", Out() + "gone.exe"}, {MessageAnswer::Yes, MessageAnswer::Abort}));
  EXPECT_EQ(folder_.Read("out/" + std::string(kArchive)), zip);
  EXPECT_EQ(folder_.Read("out/My_App_Keygen-xyz.sfv"), oldSfv);
  ASSERT_TRUE(pack({Out() + "xyz.nfo", Out() + "gone.exe"}, {MessageAnswer::Yes, MessageAnswer::Ignore}));
  EXPECT_EQ(dialogs_.Boxes().size(), 4u);
  EXPECT_EQ(dialogs_.Boxes()[2],
            "Warning|My_App_Keygen-xyz.sfv was not written: not every file was packed and tested. The one that was "
            "there described the archive replaced and was removed.");
  EXPECT_EQ(dialogs_.Boxes()[3], Created());
  ExpectArchiveHolds(Out() + kArchive, {{"xyz.nfo", kNfo}});
  EXPECT_FALSE(FileExists(sfv));

  // An SFV name that cannot be written stops Pack before anything is packed.
  std::filesystem::remove(Out() + kArchive);
  std::filesystem::remove(sfv);
  std::filesystem::create_directory(sfv);
  ASSERT_TRUE(pack(AllThree(), {}));
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Error");
  EXPECT_NE(dialogs_.Messages()[0].text.find("My_App_Keygen-xyz.sfv"), std::string::npos) << dialogs_.Boxes()[0];
  EXPECT_FALSE(FileExists(Out() + kArchive));
}

// With "Write SFV file" off, Pack it! that replaces the archive leaves no
// SFV that would call the new one damaged, and the success box says what
// became of the one that was there.
TEST_F(PackReleaseTest, WithoutTheSfvOptionAnOldSfvOfTheArchiveAloneGoes) {
  const std::string listed = std::string(kArchive) + " 00000000\r\n";
  const struct {
    const char* what;
    std::string old;
    bool removed;
    std::string said;
  } cases[] = {
      {"the archive alone", "; old\r\n" + listed, true,
       "\n\nMy_App_Keygen-xyz.sfv described the archive replaced and was removed."},
      {"other files too", listed + "xyz.nfo 12345678\r\n", false,
       "\n\nMy_App_Keygen-xyz.sfv lists other files too and was left as it was; its line for " + std::string(kArchive) +
           " no longer matches."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.Write("out/" + std::string(kArchive), "old archive");
    folder_.Write("out/My_App_Keygen-xyz.sfv", c.old);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames({Out() + "app.exe"});
    dialogs_.SetNextAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(
        dialogs_.Boxes(),
        (std::vector<std::string>{"Warning|File My_App_Keygen-xyz.zip already exist. Overwrite?", Created() + c.said}));
    ExpectArchiveHolds(Out() + kArchive, {{"app.exe", kExe}});
    EXPECT_EQ(FileExists(Out() + "My_App_Keygen-xyz.sfv"), !c.removed);
  }
}

}  // namespace
}  // namespace varnock::test
