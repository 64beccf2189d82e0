// varnock-cli release: the notes it writes are the ones it packs, the
// archive it names, and what it refuses without leaving anything behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "CliFixture.h"
#include "ReleaseCommandFixture.h"
#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "release/ProjectFile.h"
#include "release/StartRecord.h"
#include "render/Render.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"

namespace varnock {
namespace {

// The --out folder "build/42" does not exist yet, so the run must create both levels before it can
// write the notes and the archive there.
TEST_F(ReleaseCommand, MakesTheOutputFolderItIsGivenOrSaysWhyItCannot) {
  files_.Write("program.exe", "x");
  // ASSERT stops the test on failure, so the later reads never look in a folder that was not made;
  // the streamed stderr shows why it failed.
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.File("build/42"), files_.File("program.exe")}), 0)
      << err_.str();
  // The archive's entries are compared with the notes as they were written to disk, so what was
  // packed is what was written.
  test::ExpectReadersAccept(outDir_.File("build/42/Sample_Editor_2.5_Full-nl.zip"),
                            {{"nl.nfo", outDir_.Read("build/42/nl.nfo")},
                             {"file_id.diz", outDir_.Read("build/42/file_id.diz")},
                             {"program.exe", "x"}});

  // "plain" is a regular file, so "plain/sub" cannot be created under it.
  outDir_.Write("plain", "a file, not a folder");
  // The stream is cleared so the exact comparison below sees only the second run's message.
  err_.str("");
  // A refusal exits with 2, unlike a failed release file, which exits with 1 in the tests below.
  EXPECT_EQ(Run({"--project", kSample, "--out", outDir_.File("plain/sub"), files_.File("program.exe")}), 2);
  // The message quotes the path, then appends the system's own text for the not-a-folder fault and
  // a newline.
  EXPECT_EQ(err_.str(), "varnock-cli release: Cannot create folder \"" + outDir_.File("plain/sub") + "\". " +
                            SystemReason(Fault::kNotAFolder) + "\n");
}

TEST_F(ReleaseCommand, PacksTheNotesItWroteAndTheFilesUnderTheirBareNames) {
  // The file sits under bin/, so the entry "program.exe" shows the path is dropped; TextLike is
  // called again for each comparison, so it must give the same bytes each time.
  files_.Write("bin/program.exe", test::TextLike(300000));
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), files_.File("bin/program.exe")}), 0) << err_.str();
  // stdout reports each written file on its own line: NFO, then DIZ, then archive.
  EXPECT_EQ(out_.str(),
            "Wrote " + outDir_.File("nl.nfo") + "\nWrote " + outDir_.File("file_id.diz") + "\nWrote " + archive + "\n");
  EXPECT_EQ(err_.str(), "");

  // The notes are render's, byte for byte: same record, templates, charset.
  const WorkingPaths paths = BuildWorkingPaths(exe_.Path());
  const TReleaseInfo record = LoadProject(kSample, context_.today, context_.dateFormat);
  const std::string nfo = outDir_.Read("nl.nfo");
  const std::string diz = outDir_.Read("file_id.diz");
  // The NFO is the default template rendered in CP866, its lines joined with CRLF.
  EXPECT_EQ(nfo, JoinLinesCrLf(RenderTemplate(LoadTemplateFile(paths.defaultNfo), TemplateKind::Nfo, record,
                                              Charset::Cp866, context_.dateFormat)));
  EXPECT_EQ(diz, JoinLinesCrLf(RenderTemplate(LoadTemplateFile(paths.defaultDiz), TemplateKind::Diz, record,
                                              Charset::Cp866, context_.dateFormat)));
  // All three entries must match: both notes exactly as on disk, and the release file under its
  // bare name.
  test::ExpectReadersAccept(archive, {{"nl.nfo", nfo}, {"file_id.diz", diz}, {"program.exe", test::TextLike(300000)}});

  // Again, with another template and charset: --force replaces all three.
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--force", "--charset", "cp1251", "--nfo-template",
                 exe_.File("Templates/NFO/plain.asc"), "--level", "0", files_.File("bin/program.exe")}),
            0)
      << err_.str();
  // With --force the second run replaces the notes in place; --level 0 only changes compression,
  // not what the entries hold.
  const std::string plain = outDir_.Read("nl.nfo");
  EXPECT_EQ(plain, JoinLinesCrLf(RenderTemplate(LoadTemplateFile(exe_.File("Templates/NFO/plain.asc")),
                                                TemplateKind::Nfo, record, Charset::Cp1251, context_.dateFormat)));
  // No DIZ template was given, so the DIZ entry is compared with whatever the second run wrote to
  // disk.
  test::ExpectReadersAccept(
      archive,
      {{"nl.nfo", plain}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", test::TextLike(300000)}});

  // And in CP437: the values go straight into that page.
  const std::string cp437Template = exe_.File("Templates/NFO/cp437.asc");
  // --force is needed again, because the second run left all three outputs in the folder.
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--force", "--charset", "cp437", "--nfo-template",
                 cp437Template, files_.File("bin/program.exe")}),
            0)
      << err_.str();
  const std::string latin = outDir_.Read("nl.nfo");
  const LineList cp437Lines = LoadTemplateFile(cp437Template);
  EXPECT_EQ(latin,
            JoinLinesCrLf(RenderTemplate(cp437Lines, TemplateKind::Nfo, record, Charset::Cp437, context_.dateFormat)));
  // Rendering the same template as CP866 gives different bytes, which shows the charset option
  // reaches the output and is not ignored.
  EXPECT_NE(latin, JoinLinesCrLf(RenderTemplate(cp437Lines, TemplateKind::Nfo, record, Charset::Cp866,
                                                context_.dateFormat)));  // Cyrillic greetings
  test::ExpectReadersAccept(
      archive,
      {{"nl.nfo", latin}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", test::TextLike(300000)}});
}

// A release file under a name the archive already holds (a note's, or
// another file's, whatever the case) never replaces it: it is a failed file.
TEST_F(ReleaseCommand, AFileUnderATakenNameIsAFailedFile) {
  // This name differs only in case from the DIZ the release writes itself.
  files_.Write("a/FILE_ID.DIZ", "someone else's diz");
  // This file and the next differ only in case, so the second one clashes with the first.
  files_.Write("a/readme.txt", "first");
  files_.Write("b/README.TXT", "second");
  const std::vector<std::string> given = {files_.File("a/FILE_ID.DIZ"), files_.File("a/readme.txt"),
                                          files_.File("b/README.TXT")};
  // Options come first, then the three release files in the order given.
  std::vector<std::string> args = {"--project", kSample, "--out", outDir_.Path()};
  args.insert(args.end(), given.begin(), given.end());

  // By default the first clash stops the pack: exit 1, the error names the DIZ clash, and no
  // archive is left.
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find(files_.File("a/FILE_ID.DIZ")), std::string::npos) << err_.str();
  EXPECT_EQ(OutFolder().count("Sample_Editor_2.5_Full-nl.zip"), 0u) << "an aborted update leaves no archive";

  // Inserting at the front puts the options before --project; --force lets this run replace
  // whatever the first run left.
  args.insert(args.begin(), {"--force", "--on-failure", "ignore"});
  // With "ignore", clashing files are passed over but the run still exits 1; the error names
  // README.TXT, the second clash.
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find(files_.File("b/README.TXT")), std::string::npos) << err_.str();
  // The archive holds the notes and the first readme only; the user's FILE_ID.DIZ and README.TXT
  // are left out.
  test::ExpectReadersAccept(
      outDir_.File("Sample_Editor_2.5_Full-nl.zip"),
      {{"nl.nfo", outDir_.Read("nl.nfo")}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"readme.txt", "first"}});
}

// Whatever is refused leaves the output folder exactly as it was.
TEST_F(ReleaseCommand, RefusalsWriteNothing) {
  files_.Write("program.exe", "exe");
  // The suffix becomes part of the NFO name, which turns it into "../up.nfo", a path outside
  // --out.
  files_.Write("escape-nfo.vkp", "[Release Information]\r\nSuffix=../up\r\n");
  // Here the release file name climbs out of --out instead of the suffix.
  files_.Write("escape-zip.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename=../../up\r\n");
  // A backslash in the file name type must be refused like a slash.
  files_.Write("backslash.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename type=a\\b\r\n");
  // Used both as an NFO template that fails to render and as a file that is not a project.
  files_.Write("broken.asc", "top\r\n{N}\r\n");
  // Past the lines a pass may make: the DIZ template knows no placeholder
  // that could fail otherwise.
  std::string tooLong;
  // The loop runs for i = 0 through 100000, so it writes 100001 lines of "{A}".
  for (int i = 0; i <= 100000; ++i) tooLong += "{A}\r\n";
  files_.Write("too-long.asc", tooLong);
  const std::string exe = files_.File("program.exe");
  // Each case names what is refused, the files placed in the output folder first, the arguments,
  // the expected exit code, and a piece of the expected stderr.
  const struct {
    const char* what;
    std::map<std::string, std::string> before;  // in the output folder
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {"an existing NFO", {{"nl.nfo", "old"}}, {"--project", kSample, exe}, 2, "nl.nfo exists; use --force"},
      {"an existing DIZ", {{"file_id.diz", "old"}}, {"--project", kSample, exe}, 2, "file_id.diz exists"},
      {"an existing archive",
       {{"Sample_Editor_2.5_Full-nl.zip", "old"}},
       {"--project", kSample, exe},
       2,
       "Sample_Editor_2.5_Full-nl.zip exists"},
      {"the archive among the release files",
       {{"Sample_Editor_2.5_Full-nl.zip", "old"}},
       {"--project", kSample, exe, outDir_.File("Sample_Editor_2.5_Full-nl.zip")},
       2,
       outDir_.File("Sample_Editor_2.5_Full-nl.zip") + "\" is also one of the files to pack. Nothing written."},
      {"the archive among the release files, with --force",
       {{"Sample_Editor_2.5_Full-nl.zip", "old"}, {"nl.nfo", "old"}},
       {"--project", kSample, "--force", exe, outDir_.File("Sample_Editor_2.5_Full-nl.zip")},
       2,
       outDir_.File("Sample_Editor_2.5_Full-nl.zip") + "\" is also one of the files to pack. Nothing written."},
      {"the user's NFO at the notes' own path, with --force",
       {{"nl.nfo", "the user's nfo"}, {"file_id.diz", "the user's diz"}},
       {"--project", kSample, "--force", outDir_.File("nl.nfo"), outDir_.File("file_id.diz")},
       2,
       "varnock-cli release: The notes file \"" + outDir_.File("nl.nfo") +
           "\" is also one of the files to pack. Nothing written.\n"},
      {"the user's DIZ at the notes' own path, without --force",
       {{"file_id.diz", "the user's diz"}},
       {"--project", kSample, exe, outDir_.File("file_id.diz")},
       2,
       "The notes file \"" + outDir_.File("file_id.diz") + "\" is also one of the files to pack. Nothing written."},
      {"a suffix leaving --out",
       {},
       {"--project", files_.File("escape-nfo.vkp"), exe},
       2,
       "\"../up.nfo\": a file name may not hold"},
      {"a file name leaving --out", {}, {"--project", files_.File("escape-zip.vkp"), exe}, 2, "\"../../up_"},
      {"a backslash in the name",
       {},
       {"--project", files_.File("backslash.vkp"), exe},
       2,
       "_a\\b-nl.zip\": a file name may not hold"},
      {"an NFO that fails to render",
       {},
       {"--project", kSample, "--nfo-template", files_.File("broken.asc"), exe},
       2,
       "Can't create NFO preview!"},
      {"a DIZ that fails to render",
       {},
       {"--project", kSample, "--diz-template", files_.File("too-long.asc"), exe},
       2,
       "Can't create DIZ preview!"},
      {"a missing template", {}, {"--project", kSample, "--nfo-template", files_.File("none.asc"), exe}, 2, "none.asc"},
      {"a project that is none", {}, {"--project", files_.File("broken.asc"), exe}, 2, "is not a project"},
      {"a release file that is not there", {}, {"--project", kSample, files_.File("gone.exe")}, 1, "is not a file"},
      {"a folder for a release file", {}, {"--project", kSample, files_.Path()}, 1, "is not a file"},
      {"no project", {}, {exe}, 2, "--project FILE is required"},
      {"no release files", {}, {"--project", kSample}, 2, "no release files"},
      {"a bad level", {}, {"--project", kSample, "--level", "12", exe}, 2, "--level takes"},
      {"an unknown option", {}, {"--project", kSample, "--base", "/", exe}, 2, "unknown option --base"},
  };
  // Each case starts from a fresh, empty output folder so no case sees what another left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(outDir_.Path());
    std::filesystem::create_directory(outDir_.Path());
    // The preset files are written before the run and compared with the folder afterwards.
    for (const auto& [name, bytes] : c.before) outDir_.Write(name, bytes);
    // --out is put before the case's own arguments, so every case targets the fresh folder.
    std::vector<std::string> args = {"--out", outDir_.Path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), c.code) << err_.str();
    // Only a piece of the message is required, so each case checks the part that names its reason.
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    // The folder must hold exactly the preset names with the preset bytes: nothing added, removed
    // or changed.
    EXPECT_EQ(OutFolder(), c.before);
    // Six entries: program.exe and the five files written above; a refused run leaves nothing
    // beside them either.
    EXPECT_EQ(files_.EntryCount(), 6u) << "nothing beside the project either";
  }
}

// Every output is checked before the first is written: a name the notes
// could take but the archive could not, or the reverse, leaves nothing.
TEST_F(ReleaseCommand, EveryOutputIsCheckedBeforeAnythingIsWritten) {
  files_.Write("program.exe", "exe");
  // 250 letters plus "_Full-nl.zip" (12 bytes) makes a 262-byte archive name, past the 255-byte
  // limit, while the note names stay short enough to write.
  files_.Write("long.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename type=Full\r\nRelease filename=" +
                               std::string(250, 'a') + "\r\n");
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  // ExpectRefused runs each case: a setup step, the project, the expected message, and file names
  // for the output folder.
  const RefusedCase cases[] = {
      {"a read-only archive",
       [&] {
         // An existing archive made read-only makes creating it fail with access denied, while the
         // note names are free, so only a check of every output before any write keeps the notes
         // from being written.
         outDir_.Write("Sample_Editor_2.5_Full-nl.zip", "old");
         test::MakeReadOnly(archive);
       },
       kSample,
       "Cannot create file \"" + archive + "\". " + SystemReason(Fault::kAccessDenied) + " Nothing written.",
       {"Sample_Editor_2.5_Full-nl.zip"}},
      {"an archive name past 255 bytes",
       [] {},
       "long.vkp",
       "Cannot create file \"" + outDir_.File(std::string(250, 'a') + "_Full-nl.zip") + "\". " +
           SystemReason(Fault::kNameTooLong) + " Nothing written.",
       {}},
  };
  // Each case is checked on its own by the fixture.
  for (const auto& c : cases) ExpectRefused(c);
}

// A release whose archive name takes all 255 bytes a name may have.
TEST_F(ReleaseCommand, AnArchiveNameOfTheLongestLengthIsWritten) {
  files_.Write("program.exe", "exe");
  // 243 letters plus the 12 bytes of "_Full-nl.zip" give exactly 255.
  files_.Write("long.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename type=Full\r\nRelease filename=" +
                               std::string(243, 'a') + "\r\n");
  const std::string archive = outDir_.File(std::string(243, 'a') + "_Full-nl.zip");
  // Confirms the length before the run, so a pass cannot come from a shorter name.
  ASSERT_EQ(LastElement(archive).size(), 255u);
  ASSERT_EQ(Run({"--out", outDir_.Path(), "--project", files_.File("long.vkp"), files_.File("program.exe")}), 0)
      << err_.str();
  test::ExpectReadersAccept(
      archive,
      {{"nl.nfo", outDir_.Read("nl.nfo")}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", "exe"}});
  // Exactly three files: both notes and the archive, with nothing else left behind.
  EXPECT_EQ(OutFolder().size(), 3u);
}

// The CRC-32 of `bytes` as an SFV writes it.
std::string CrcText(const std::string& bytes) {
  // Eight hex digits plus the terminating NUL.
  char hex[9];
  // Upper-case and zero-padded to eight digits; a CRC of 0x1A2B gives "00001A2B".
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(test::Crc32Of(bytes)));
  return hex;
}

// "<archive file name> <CRC-32>" of the bytes the archive holds now.
std::string SfvLineOf(const std::string& archive, const std::string& bytes) {
  // The line is the archive's bare name, one space, the CRC, and CRLF.
  return LastElement(archive) + " " + CrcText(bytes) + "\r\n";
}

// What an outside checker says of an SFV: 0 when every file it names is
// there with its CRC-32.
int CheckedByCksfv(const std::string& sfv) {
  // The command changes into the SFV's folder because the SFV names files by bare name; all output
  // is thrown away, and only the exit status is used.
  const std::string command = "cd '" + FolderOf(sfv) + "' && cksfv -q -f '" + LastElement(sfv) + "' >/dev/null 2>&1";
  // std::system returns the shell's status, which is nonzero when any check fails or the checker
  // cannot run.
  return std::system(command.c_str());
}

TEST_F(ReleaseCommand, SfvBesideTheArchiveHoldsTheCrcOfItsBytes) {
  files_.Write("program.exe", test::TextLike(200000));
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  const std::string sfv = outDir_.File("Sample_Editor_2.5_Full-nl.sfv");
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--sfv", files_.File("program.exe")}), 0) << err_.str();
  // The SFV is reported last, after the archive whose bytes it describes.
  EXPECT_EQ(out_.str(), "Wrote " + outDir_.File("nl.nfo") + "\nWrote " + outDir_.File("file_id.diz") + "\nWrote " +
                            archive + "\nWrote " + sfv + "\n");
  const std::string text = outDir_.Read("Sample_Editor_2.5_Full-nl.sfv");
  // The first line must be a comment with the program version and a timestamp carrying a UTC
  // offset; the group captures the version.
  const std::smatch comment = [&] {
    std::smatch m;
    std::regex_search(text, m, std::regex(R"(^; Varnock ([0-9.]+) \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d\r\n)"));
    return m;
  }();
  ASSERT_FALSE(comment.empty()) << text;
  EXPECT_EQ(comment[1].str(), ProgramVersion());
  // After that comment, the text is exactly one line, for the archive as its bytes are now.
  EXPECT_EQ(text.substr(static_cast<size_t>(comment.length(0))),
            SfvLineOf(archive, outDir_.Read(LastElement(archive))));
  EXPECT_EQ(CheckedByCksfv(sfv), 0);
  // The checker is no rubber stamp: an archive changed after packing fails.
  const std::string packed = outDir_.Read(LastElement(archive));
  std::string changed = packed;
  // Flipping the low bit of the middle byte changes the CRC-32, so the check has to fail.
  changed[changed.size() / 2] ^= 1;
  outDir_.Write(LastElement(archive), changed);
  EXPECT_NE(CheckedByCksfv(sfv), 0);
  // The packed bytes are put back so the steps below start from a matching archive.
  outDir_.Write(LastElement(archive), packed);

  // An SFV there without --force refuses the release as an archive does,
  // and nothing is written; --force replaces both.
  for (const char* name : {"Sample_Editor_2.5_Full-nl.zip", "nl.nfo", "file_id.diz"})
    std::filesystem::remove(outDir_.File(name));
  EXPECT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--sfv", files_.File("program.exe")}), 2);
  EXPECT_NE(err_.str().find(sfv + " exists; use --force to replace it. Nothing written."), std::string::npos)
      << err_.str();
  // The refused run left the SFV byte for byte as it was, and alone in the folder.
  EXPECT_EQ(outDir_.Read(LastElement(sfv)), text);
  EXPECT_EQ(OutFolder().size(), 1u);
  // --level 0 packs differently, so the new archive's bytes differ from the old one's and the
  // rewritten SFV has to follow them.
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--sfv", "--force", "--level", "0",
                 files_.File("program.exe")}),
            0)
      << err_.str();
  EXPECT_NE(outDir_.Read(LastElement(archive)), packed);
  EXPECT_EQ(CheckedByCksfv(sfv), 0);
  // Four files: both notes, the archive and the SFV.
  EXPECT_EQ(OutFolder().size(), 4u);
}

// A pack that did not take every file (stopped, or a file passed over)
// writes no SFV and leaves the one there as it was.
// An old SFV stays with the archive it described: kept when that archive
// stays, removed when a pack that passed a file over replaced it.
TEST_F(ReleaseCommand, AFailedPackWritesNoSfvAndKeepsTheOldOneOnlyWithItsArchive) {
  files_.Write("program.exe", "exe");
  const std::string sfv = outDir_.File("Sample_Editor_2.5_Full-nl.sfv");
  // A first full release with an SFV gives an old archive and an old SFV to compare against.
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--sfv", files_.File("program.exe")}), 0) << err_.str();
  const std::string oldSfv = outDir_.Read(LastElement(sfv));
  const std::string oldArchive = outDir_.Read("Sample_Editor_2.5_Full-nl.zip");
  // These two names differ only in case, so the second one given is a failed file.
  files_.Write("dir/README.TXT", "one");
  files_.Write("readme.txt", "two");
  const struct {
    const char* what;
    std::vector<std::string> extra;
    int code;
    bool archiveReplaced;
  } cases[] = {
      {"a file that stops the pack", {files_.File("dir/README.TXT"), files_.File("readme.txt")}, 1, false},
      {"a file passed over",
       {"--on-failure", "ignore", files_.File("dir/README.TXT"), files_.File("readme.txt")},
       1,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {
        "--project", kSample, "--out", outDir_.Path(), "--sfv", "--force", files_.File("program.exe")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Run(args), c.code) << err_.str();
    // No run here may report writing an SFV.
    EXPECT_EQ(out_.str().find(".sfv"), std::string::npos) << out_.str();
    // Comparing bytes with the first archive tells whether this run replaced it.
    EXPECT_EQ(outDir_.Read("Sample_Editor_2.5_Full-nl.zip") != oldArchive, c.archiveReplaced);
    if (c.archiveReplaced) {
      EXPECT_FALSE(FileExists(sfv)) << "an SFV of the archive replaced would call the new one damaged";
      EXPECT_NE(err_.str().find(sfv + " was not written: not every file was packed and tested. The one that was "
                                      "there described the archive replaced and was removed."),
                std::string::npos)
          << err_.str();
      // Three files: the notes and the new archive, with no SFV and no temporary file.
      EXPECT_EQ(OutFolder().size(), 3u) << "no temporary file stays";
    } else {
      // The stopped pack kept the old archive, so its SFV stays unchanged.
      EXPECT_EQ(outDir_.Read(LastElement(sfv)), oldSfv);
      // Four files: the notes, the kept archive and its SFV.
      EXPECT_EQ(OutFolder().size(), 4u) << "no temporary file stays";
    }
  }
}

// A release that replaces its archive without writing an SFV leaves none
// that would call the new archive damaged: one that lists the archive alone
// goes, and a line says so; one that lists other files too stays, and a
// line says its archive line no longer matches.
TEST_F(ReleaseCommand, AnArchiveReplacedWithoutAnSfvTakesTheOldOneAway) {
  files_.Write("program.exe", "exe");
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  const std::string sfv = outDir_.File("Sample_Editor_2.5_Full-nl.sfv");
  const std::vector<std::string> release = {"--project",    kSample,   "--out",
                                            outDir_.Path(), "--force", files_.File("program.exe")};
  // Copies the base arguments and adds --sfv, so the two runs differ only in that option.
  const auto withSfv = [&] {
    std::vector<std::string> args = release;
    args.push_back("--sfv");
    return args;
  };
  ASSERT_EQ(Run(withSfv()), 0) << err_.str();
  ASSERT_EQ(CheckedByCksfv(sfv), 0);
  // Changing the release file makes the next archive's bytes differ, so the old SFV would no
  // longer match.
  files_.Write("program.exe", "exe, changed");
  ASSERT_EQ(Run(release), 0) << err_.str();
  // On failure, the checker's status is printed to show what the left-behind SFV would have said.
  EXPECT_FALSE(FileExists(sfv)) << "cksfv: " << CheckedByCksfv(sfv);
  // A successful run still prints one notice on stderr saying why the SFV went.
  EXPECT_EQ(err_.str(), "varnock-cli release: " + sfv + " described the archive replaced and was removed.\n");
  EXPECT_EQ(out_.str().find(".sfv"), std::string::npos) << out_.str();
  EXPECT_EQ(OutFolder().size(), 3u) << "no temporary file stays";

  // An SFV of the whole release folder is the user's own: it stays.
  ASSERT_EQ(Run(withSfv()), 0) << err_.str();
  // Adding a line for nl.nfo makes the SFV list more than the archive.
  const std::string both = outDir_.Read(LastElement(sfv)) + "nl.nfo " + CrcText(outDir_.Read("nl.nfo")) + "\r\n";
  outDir_.Write(LastElement(sfv), both);
  // Both listed files are unchanged so far, so the extended SFV still checks.
  ASSERT_EQ(CheckedByCksfv(sfv), 0);
  files_.Write("program.exe", "exe, changed again");
  ASSERT_EQ(Run(release), 0) << err_.str();
  // An SFV that lists other files is left byte for byte.
  EXPECT_EQ(outDir_.Read(LastElement(sfv)), both);
  EXPECT_EQ(err_.str(), "varnock-cli release: " + sfv + " lists other files too and was left as it was; its line for " +
                            LastElement(archive) + " no longer matches.\n");
  // Its archive line is now stale, which is why the run reports it.
  EXPECT_NE(CheckedByCksfv(sfv), 0) << "the line says so because it no longer matches";
}

}  // namespace
}  // namespace varnock
