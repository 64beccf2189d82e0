// varnock-cli release: the notes it writes are the ones it packs, the
// archive it names, and what it refuses without leaving anything behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "CliFixture.h"
#include "ReleaseCommandFixture.h"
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

TEST_F(ReleaseCommand, MakesTheOutputFolderItIsGivenOrSaysWhyItCannot) {
  files_.Write("program.exe", "x");
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.File("build/42"), files_.File("program.exe")}), 0)
      << err_.str();
  test::ExpectReadersAccept(outDir_.File("build/42/Sample_Editor_2.5_Full-nl.zip"),
                            {{"nl.nfo", outDir_.Read("build/42/nl.nfo")},
                             {"file_id.diz", outDir_.Read("build/42/file_id.diz")},
                             {"program.exe", "x"}});

  outDir_.Write("plain", "a file, not a folder");
  err_.str("");
  EXPECT_EQ(Run({"--project", kSample, "--out", outDir_.File("plain/sub"), files_.File("program.exe")}), 2);
  EXPECT_EQ(err_.str(), "varnock-cli release: Cannot create folder \"" + outDir_.File("plain/sub") + "\". " +
                            SystemReason(Fault::kNotAFolder) + "\n");
}

TEST_F(ReleaseCommand, PacksTheNotesItWroteAndTheFilesUnderTheirBareNames) {
  files_.Write("bin/program.exe", test::TextLike(300000));
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), files_.File("bin/program.exe")}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "Wrote " + outDir_.File("nl.nfo") + "\nWrote " + outDir_.File("file_id.diz") + "\nWrote " + archive + "\n");
  EXPECT_EQ(err_.str(), "");

  // The notes are render's, byte for byte: same record, templates, charset.
  const WorkingPaths paths = BuildWorkingPaths(exe_.Path());
  const TReleaseInfo record = LoadProject(kSample, context_.today, context_.dateFormat);
  const std::string nfo = outDir_.Read("nl.nfo");
  const std::string diz = outDir_.Read("file_id.diz");
  EXPECT_EQ(nfo, JoinLinesCrLf(RenderTemplate(LoadTemplateFile(paths.defaultNfo), TemplateKind::Nfo, record,
                                              Charset::Cp866, context_.dateFormat)));
  EXPECT_EQ(diz, JoinLinesCrLf(RenderTemplate(LoadTemplateFile(paths.defaultDiz), TemplateKind::Diz, record,
                                              Charset::Cp866, context_.dateFormat)));
  test::ExpectReadersAccept(archive, {{"nl.nfo", nfo}, {"file_id.diz", diz}, {"program.exe", test::TextLike(300000)}});

  // Again, with another template and charset: --force replaces all three.
  ASSERT_EQ(Run({"--project", kSample, "--out", outDir_.Path(), "--force", "--charset", "cp1251", "--nfo-template",
                 exe_.File("Templates/NFO/plain.asc"), "--level", "0", files_.File("bin/program.exe")}),
            0)
      << err_.str();
  const std::string plain = outDir_.Read("nl.nfo");
  EXPECT_EQ(plain, JoinLinesCrLf(RenderTemplate(LoadTemplateFile(exe_.File("Templates/NFO/plain.asc")),
                                                TemplateKind::Nfo, record, Charset::Cp1251, context_.dateFormat)));
  test::ExpectReadersAccept(
      archive,
      {{"nl.nfo", plain}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", test::TextLike(300000)}});
}

// A release file under a name the archive already holds (a note's, or
// another file's, whatever the case) never replaces it: it is a failed file.
TEST_F(ReleaseCommand, AFileUnderATakenNameIsAFailedFile) {
  files_.Write("a/FILE_ID.DIZ", "someone else's diz");
  files_.Write("a/readme.txt", "first");
  files_.Write("b/README.TXT", "second");
  const std::vector<std::string> given = {files_.File("a/FILE_ID.DIZ"), files_.File("a/readme.txt"),
                                          files_.File("b/README.TXT")};
  std::vector<std::string> args = {"--project", kSample, "--out", outDir_.Path()};
  args.insert(args.end(), given.begin(), given.end());

  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find(files_.File("a/FILE_ID.DIZ")), std::string::npos) << err_.str();
  EXPECT_EQ(OutFolder().count("Sample_Editor_2.5_Full-nl.zip"), 0u) << "an aborted update leaves no archive";

  args.insert(args.begin(), {"--force", "--on-failure", "ignore"});
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find(files_.File("b/README.TXT")), std::string::npos) << err_.str();
  test::ExpectReadersAccept(
      outDir_.File("Sample_Editor_2.5_Full-nl.zip"),
      {{"nl.nfo", outDir_.Read("nl.nfo")}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"readme.txt", "first"}});
}

// Whatever is refused leaves the output folder exactly as it was.
TEST_F(ReleaseCommand, RefusalsWriteNothing) {
  files_.Write("program.exe", "exe");
  files_.Write("escape-nfo.vkp", "[Release Information]\r\nSuffix=../up\r\n");
  files_.Write("escape-zip.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename=../../up\r\n");
  files_.Write("backslash.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename type=a\\b\r\n");
  files_.Write("broken.asc", "top\r\n{N}\r\n");
  // Past the lines a pass may make: the DIZ template knows no placeholder
  // that could fail otherwise.
  std::string tooLong;
  for (int i = 0; i <= 100000; ++i) tooLong += "{A}\r\n";
  files_.Write("too-long.asc", tooLong);
  const std::string exe = files_.File("program.exe");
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(outDir_.Path());
    std::filesystem::create_directory(outDir_.Path());
    for (const auto& [name, bytes] : c.before) outDir_.Write(name, bytes);
    std::vector<std::string> args = {"--out", outDir_.Path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), c.code) << err_.str();
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(OutFolder(), c.before);
    EXPECT_EQ(files_.EntryCount(), 6u) << "nothing beside the project either";
  }
}

// Every output is checked before the first is written: a name the notes
// could take but the archive could not, or the reverse, leaves nothing.
TEST_F(ReleaseCommand, EveryOutputIsCheckedBeforeAnythingIsWritten) {
  files_.Write("program.exe", "exe");
  files_.Write("long.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename type=Full\r\nRelease filename=" +
                               std::string(250, 'a') + "\r\n");
  const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
  const RefusedCase cases[] = {
      {"a read-only archive",
       [&] {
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
  for (const auto& c : cases) ExpectRefused(c);
}

// A release whose archive name takes all 255 bytes a name may have.
TEST_F(ReleaseCommand, AnArchiveNameOfTheLongestLengthIsWritten) {
  files_.Write("program.exe", "exe");
  files_.Write("long.vkp", "[Release Information]\r\nSuffix=nl\r\nRelease filename type=Full\r\nRelease filename=" +
                               std::string(243, 'a') + "\r\n");
  const std::string archive = outDir_.File(std::string(243, 'a') + "_Full-nl.zip");
  ASSERT_EQ(LastElement(archive).size(), 255u);
  ASSERT_EQ(Run({"--out", outDir_.Path(), "--project", files_.File("long.vkp"), files_.File("program.exe")}), 0)
      << err_.str();
  test::ExpectReadersAccept(
      archive,
      {{"nl.nfo", outDir_.Read("nl.nfo")}, {"file_id.diz", outDir_.Read("file_id.diz")}, {"program.exe", "exe"}});
  EXPECT_EQ(OutFolder().size(), 3u);
}

}  // namespace
}  // namespace varnock
