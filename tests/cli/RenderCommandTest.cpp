// varnock-cli render: what it writes, when it refuses, and its exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "CliFixture.h"
#include "RenderCommandFixture.h"
#include "VarnockVersion.h"
#include "cli/Cli.h"
#include "platform/File.h"
#include "platform/OsError.h"
#include "png/TextPicture.h"
#include "release/ProjectFile.h"
#include "release/StartRecord.h"
#include "render/Render.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

TEST_F(RenderCommand, RendersTheStartRecordOrAProject) {
  const WorkingPaths paths = BuildWorkingPaths(exe_.Path());
  const TReleaseInfo start = MakeStartData(paths, context_.today).record;
  ASSERT_EQ(Run({"--out", out_dir_.Path()}), 0) << err_.str();
  EXPECT_EQ(out_dir_.Read(start.cbSuffix + ".nfo"), Expected(paths.defaultNfo, TemplateKind::Nfo, start));
  EXPECT_EQ(out_dir_.Read("file_id.diz"), Expected(paths.defaultDiz, TemplateKind::Diz, start));

  const std::string project = VARNOCK_ASSETS "/Projects/sample.vkp";
  const TReleaseInfo record = LoadProject(project, context_.today, context_.dateFormat);
  ASSERT_EQ(Run({"--project", project, "--charset", "cp1251", "--out", out_dir_.Path(), "--force"}), 0) << err_.str();
  const std::string nfo = out_dir_.Read(record.cbSuffix + ".nfo");
  EXPECT_EQ(nfo, Expected(paths.defaultNfo, TemplateKind::Nfo, record, Charset::Cp1251));
  EXPECT_NE(nfo, Expected(paths.defaultNfo, TemplateKind::Nfo, record, Charset::Cp866));  // Cyrillic greetings
  EXPECT_EQ(nfo.substr(nfo.size() - 2), "\r\n");
}

// A project saved with characters Windows-1251 lacks (UTF-8 with a mark)
// renders with them: CP437 writes the letters it has and 0x7F for the
// rest, the other charsets "?" for what Windows-1251 lacks. Its pictures
// show the template's own bytes through CP437 too.
TEST_F(RenderCommand, Cp437WritesTheLettersTypedAndDrawsThePageItNames) {
  TReleaseInfo record = LoadProject(VARNOCK_ASSETS "/Projects/sample.vkp", context_.today, context_.dateFormat);
  const std::string text = "Caf\u00E9 \u03A9 \u65E5\u672C";
  record.edAppName = record.cbTeamName = record.cbSuffix = text;
  record.memGreets = text + "\r\n\u00BD";
  SaveProject(out_dir_.File("p.vkp"), record, context_.dateFormat);
  ASSERT_EQ(out_dir_.Read("p.vkp").substr(0, 3), "\xEF\xBB\xBF");
  // The template's own letters (\x82 is é in CP437, \xE1 ß) stay as drawn.
  out_dir_.Write("t.asc", "\x82\xE1 {T}\r\n{G}\r\n\r\n");
  out_dir_.Write("d.asc", "{A}\r\n");
  const struct {
    const char* charset;
    std::string nfo;
    std::string diz;
    CodePage picturePage;
  } cases[] = {
      {"cp437", "\x82\xE1 Caf\x82 \xEA \x7F\x7F\r\n   \r\nCaf\x82 \xEA \x7F\x7F\r\n\xAB  \r\n   \r\n",
       "Caf\x82 \xEA \x7F\x7F\r\n", CodePage::Cp437},
      {"cp866", "\x82\xE1 Caf? ? ??\r\n   \r\nCaf? ? ??\r\n?  \r\n   \r\n", "Caf? ? ??\r\n", CodePage::Cp866},
      {"cp1251", "\x82\xE1 Caf? ? ??\r\n   \r\nCaf? ? ??\r\n?  \r\n   \r\n", "Caf? ? ??\r\n", CodePage::Cp1251},
  };
  std::string fontNote;
  const PictureFont font = ChoosePictureFont(PictureLook::Vga, context_.screenFontPath, fontNote);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    const std::string out = out_dir_.File(c.charset);
    ASSERT_EQ(Run({"--project", out_dir_.File("p.vkp"), "--nfo-template", out_dir_.File("t.asc"), "--diz-template",
                   out_dir_.File("d.asc"), "--charset", c.charset, "--out", out, "--force", "--png"}),
              0)
        << err_.str();
    // The suffix names the NFO as typed: UTF-8 on POSIX.
    const std::string nfo = ReadWholeFile(out + "/" + text + ".nfo");
    EXPECT_EQ(nfo, c.nfo);
    EXPECT_EQ(ReadWholeFile(out + "/file_id.diz"), c.diz);
    EXPECT_EQ(ReadWholeFile(out + "/" + text + ".nfo.png"), TextPicturePng(SplitLines(nfo), c.picturePage, font));
  }
  // The same bytes through CP866 would draw other letters.
  EXPECT_NE(ReadWholeFile(out_dir_.File("cp437") + "/file_id.diz.png"),
            TextPicturePng({"Caf\x82 \xEA \x7F\x7F"}, CodePage::Cp866, font));
}

TEST_F(RenderCommand, ExistingFilesNeedForce) {
  out_dir_.Write("nl.nfo", "old nfo");
  ASSERT_EQ(Run({"--out", out_dir_.Path()}), 2);
  EXPECT_NE(err_.str().find("--force"), std::string::npos);
  EXPECT_EQ(out_dir_.Read("nl.nfo"), "old nfo");
  EXPECT_EQ(out_dir_.EntryCount(), 1u);  // not even the DIZ
  ASSERT_EQ(Run({"--out", out_dir_.Path(), "--force"}), 0);
  EXPECT_NE(out_dir_.Read("nl.nfo"), "old nfo");
}

TEST_F(RenderCommand, AFailingPassStillWritesTheOther) {
  out_dir_.Write("last.asc", "top\r\n{N}\r\n");
  ASSERT_EQ(Run({"--nfo-template", out_dir_.File("last.asc"), "--out", out_dir_.Path()}), 1);
  EXPECT_NE(err_.str().find("Can't create NFO preview!"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out_dir_.File("nl.nfo")));
  EXPECT_TRUE(std::filesystem::exists(out_dir_.File("file_id.diz")));
}

// --out names a folder of the command line's, made when missing (and every
// folder above it) as release makes it; relative to the current folder,
// never to the program's.
TEST_F(RenderCommand, MakesTheOutputFolderItIsGiven) {
  ASSERT_EQ(Run({"--out", out_dir_.File("build/42")}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "Wrote " + out_dir_.File("build/42/nl.nfo") + "\nWrote " + out_dir_.File("build/42/file_id.diz") + "\n");
  EXPECT_FALSE(out_dir_.Read("build/42/nl.nfo").empty());

  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(out_dir_.Path());
  const int relative = Run({"--out", "made/here"});
  std::filesystem::current_path(before);
  EXPECT_EQ(relative, 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "Wrote made/here" + test::kSeparator + "nl.nfo\nWrote made/here" + test::kSeparator + "file_id.diz\n");
  EXPECT_TRUE(std::filesystem::exists(out_dir_.File("made/here/file_id.diz")));
  EXPECT_FALSE(std::filesystem::exists(exe_.File("made")));

  out_dir_.Write("plain", "a file, not a folder");
  EXPECT_EQ(Run({"--out", out_dir_.File("plain/sub")}), 2);
  EXPECT_EQ(err_.str(), "varnock-cli render: Cannot create folder \"" + out_dir_.File("plain/sub") + "\". " +
                            SystemReason(Fault::kNotAFolder) + "\n");
  EXPECT_EQ(out_dir_.Read("plain"), "a file, not a folder");

  // Nothing rendered, nothing to hold: no folder either.
  std::string tooLong;
  for (int i = 0; i <= 100000; ++i) tooLong += "x\r\n";
  out_dir_.Write("too-long.asc", tooLong);
  EXPECT_EQ(Run({"--nfo-template", out_dir_.File("too-long.asc"), "--diz-template", out_dir_.File("too-long.asc"),
                 "--out", out_dir_.File("unused")}),
            1);
  EXPECT_FALSE(std::filesystem::exists(out_dir_.File("unused")));
}

TEST_F(RenderCommand, RefusesBadInputAndWritesNothing) {
  out_dir_.Write("evil.vkp", "[Release Information]\r\nSuffix=../escaped\r\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--nfo-template", "/nonexistent/t.asc"}, "/nonexistent/t.asc"},
      {{"--diz-template", "/nonexistent/d.asc"}, "/nonexistent/d.asc"},
      {{"--project", "/nonexistent/p.vkp"}, "/nonexistent/p.vkp"},
      {{"--project", out_dir_.File("evil.vkp")},
       "varnock-cli render: Can't create file \"../escaped.nfo\": a file name may not hold"},
      {{"--charset", "koi8"}, "--charset"},
      {{"--bogus"}, "unknown option"},
      {{"--out"}, "needs a value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (args.front() != "--out") args.insert(args.end(), {"--out", out_dir_.Path()});
    EXPECT_EQ(Run(args), 2) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_dir_.EntryCount(), 1u) << c.message;  // only evil.vkp
  }
  EXPECT_FALSE(std::filesystem::exists(out_dir_.Path() + "../escaped.nfo"));
}

TEST_F(RenderCommand, HelpAndUnknownCommands) {
  std::ostringstream out, err;
  for (const std::vector<std::string>& asked :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"help", "frobnicate"}}) {
    out.str("");
    EXPECT_EQ(RunCli(asked, context_, out, err), 0) << asked.back();
    for (const char* section : {"Commands:", "varnock-cli render [", "varnock-cli pack --archive",
                                "varnock-cli release --project", "varnock-cli --help", "varnock-cli --version"})
      EXPECT_NE(out.str().find(section), std::string::npos) << section;
    // Where this copy's release reads the window's settings: beside it.
    EXPECT_NE(out.str().find("This copy's settings: " + exe_.Path() + "varnock.ini\n"), std::string::npos);
  }
  out.str("");
  EXPECT_EQ(RunCli({"--version"}, context_, out, err), 0);
  EXPECT_EQ(out.str(), std::string("varnock-cli ") + VARNOCK_VERSION + "\n");
  EXPECT_EQ(RunCli({"frobnicate"}, context_, out, err), 2);
  EXPECT_EQ(RunCli({"frobnicate", "--help"}, context_, out, err), 2);
  EXPECT_EQ(RunCli({}, context_, out, err), 2);
}

// A command's --help (anywhere before "--") is that command's section
// alone, below a usage line: the other commands' options are not there.
TEST_F(RenderCommand, EachCommandsHelpIsItsOwnSection) {
  const struct {
    std::vector<std::string> args;
    const char* own;
  } cases[] = {
      {{"render", "--help"}, "  varnock-cli render ["},
      {{"render", "--out", "x", "-h"}, "  varnock-cli render ["},
      {{"help", "render"}, "  varnock-cli render ["},
      {{"pack", "--help"}, "  varnock-cli pack --archive"},
      {{"pack", "--archive", "--help"}, "  varnock-cli pack --archive"},
      {{"release", "--project", "p.vkp", "--help"}, "  varnock-cli release --project"},
  };
  const char* sections[] = {"  varnock-cli render [", "  varnock-cli pack --archive",
                            "  varnock-cli release --project"};
  std::ostringstream whole, err;
  ASSERT_EQ(RunCli({"--help"}, context_, whole, err), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::ostringstream out;
    ASSERT_EQ(RunCli(c.args, context_, out, err), 0);
    const std::string help = out.str();
    EXPECT_EQ(help.rfind(std::string("Usage:\n") + c.own, 0), 0u) << help;
    for (const char* section : sections)
      EXPECT_EQ(help.find(section) != std::string::npos, std::string(section) == c.own) << section;
    EXPECT_EQ(help.find("Commands:"), std::string::npos);
    // The section stands in the whole help word for word.
    EXPECT_NE(whole.str().find(help.substr(std::string("Usage:\n").size())), std::string::npos);
  }
  std::ostringstream out;
  EXPECT_EQ(RunCli({"render", "--", "--help"}, context_, out, err), 2) << "after -- it is no option";
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace varnock

namespace varnock {
namespace {

// The NFO is named as the window's Save names it, whatever the suffix holds;
// what is not a project is refused as a project.
TEST_F(RenderCommand, NamesTheNfoAsSaveDoesAndRefusesWhatIsNoProject) {
  out_dir_.Write("p.vkp", "[Release Information]\r\nSuffix=\xE0\xE1\xFF\r\n");
  ASSERT_EQ(Run({"--project", out_dir_.File("p.vkp"), "--out", out_dir_.Path()}), 0) << err_.str();
  EXPECT_TRUE(std::filesystem::exists(test::Utf8Path(out_dir_.File("\xD0\xB0\xD0\xB1\xD1\x8F.nfo"))))
      << "UTF-8 \"aby\" in Cyrillic";

  out_dir_.Write("t.asc", "{A}\r\n");
  // A pipe: RenderCommandPosixTest.
  EXPECT_EQ(Run({"--project", out_dir_.File("t.asc"), "--out", out_dir_.Path(), "--force"}), 2);
  EXPECT_EQ(err_.str(), "varnock-cli render: File \"" + out_dir_.File("t.asc") +
                            "\" is not a project: it has no [Release Information] section.\n");
}

// A project description of 100,000 characters comes into the NFO whole,
// with the line breaks at and around the 2047th character of its value.
TEST_F(RenderCommand, ALongProjectDescriptionRendersWhole) {
  std::vector<std::string> lines(47, std::string(40, 'x'));  // 47 x 43 characters with their "{#}"
  lines.push_back(std::string(24, 'y'));                     // its "{#}" spans the 2047th character
  for (const char* line : {"b", "c", "d"}) lines.push_back(line);
  std::string stored;
  for (const std::string& line : lines) stored += line + "{#}";
  for (int n = 0; stored.size() < 99'950; ++n) {
    lines.push_back("line " + std::to_string(n) + " of the description");
    stored += lines.back() + "{#}";
  }
  lines.push_back(std::string(100'000 - stored.size(), 'z'));
  stored += lines.back();
  ASSERT_EQ(stored.size(), 100'000u);
  ASSERT_EQ(stored.substr(2045, 3), "{#}");

  out_dir_.Write("long.vkp", "[Release Information]\r\nSuffix=long\r\nRelease iNFO=" + stored + "\r\n");
  out_dir_.Write("t.asc", "{N}\r\nend\r\n");
  ASSERT_EQ(Run({"--project", out_dir_.File("long.vkp"), "--nfo-template", out_dir_.File("t.asc"), "--charset",
                 "cp1251", "--out", out_dir_.Path()}),
            0)
      << err_.str();
  TReleaseInfo whole = LoadProject(out_dir_.File("long.vkp"), context_.today, context_.dateFormat);
  whole.memDesc = JoinLinesCrLf(lines);
  const std::string nfo = out_dir_.Read("long.nfo");
  const std::string expected = Expected(out_dir_.File("t.asc"), TemplateKind::Nfo, whole, Charset::Cp1251);
  EXPECT_NE(expected.find(std::string(24, 'y') + "\r\nb  \r\nc  \r\nd  \r\n"), std::string::npos);
  EXPECT_NE(expected.find(lines.back()), std::string::npos);
  EXPECT_EQ(nfo.size(), expected.size());
  EXPECT_TRUE(nfo == expected) << nfo.substr(0, 2200);
}

// Both commands refuse an empty suffix, which names the hidden ".nfo" (and
// the archive "...-.zip"), unless --force; then they write what it names.
TEST_F(RenderCommand, AnEmptySuffixNeedsForce) {
  out_dir_.Write("p.vkp", "[Release Information]\r\nSuffix=\r\nRelease filename=app\r\nRelease filename type=full\r\n");
  out_dir_.Write("release/app.exe", "exe");
  const std::string out = out_dir_.File("out");
  const std::vector<std::string> render = {"--project", out_dir_.File("p.vkp"), "--out", out};
  const std::vector<std::string> release = {"--project", out_dir_.File("p.vkp"), "--out", out,
                                            out_dir_.File("release/app.exe")};
  for (const auto& [command, args] : {std::pair{"render", render}, std::pair{"release", release}}) {
    SCOPED_TRACE(command);
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    EXPECT_EQ(RunCommand(command, args), 2);
    EXPECT_EQ(err_.str(), "varnock-cli " + std::string(command) +
                              ": The suffix is empty: the NFO will be saved as \".nfo\". Use --force to write it "
                              "so. Nothing written.\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(std::filesystem::is_empty(out));

    std::vector<std::string> forced = args;
    forced.insert(forced.begin(), "--force");
    ASSERT_EQ(RunCommand(command, forced), 0) << err_.str();
    EXPECT_TRUE(std::filesystem::exists(out + "/.nfo"));
    EXPECT_TRUE(std::filesystem::exists(out + "/file_id.diz"));
  }
  EXPECT_TRUE(std::filesystem::exists(out + "/app_full-.zip"));
}

// A suffix or archive name holding a character Windows forbids in a file
// name is refused by render and release with the window's own message;
// nothing is written, --force or not.
TEST_F(RenderCommand, NamesWindowsCannotStoreAreRefused) {
  out_dir_.Write("release/app.exe", "exe");
  const struct {
    const char* entries;  // of [Release Information]
    const char* shown;    // the name as refused
    bool renderRefuses;   // render names no archive
  } cases[] = {
      {"Suffix=a?b\r\n", "a?b.nfo", true},
      {"Suffix=c:\r\n", "c:.nfo", true},
      {"Suffix=<x>\r\n", "<x>.nfo", true},
      {"Suffix=x*|y\r\n", "x*|y.nfo", true},
      {"Suffix=nl\r\nRelease filename=Test ? ? ?\r\nRelease filename type=full\r\n", "Test ? ? ?_full-nl.zip", false},
      {"Suffix=nl\r\nRelease filename=a\"b\r\nRelease filename type=x\r\n", "a\"b_x-nl.zip", false},
      {"Suffix=nl\r\nRelease filename=\xCF\xF0\xEE\xE3\r\nRelease filename type=C:\r\n",
       "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3_C:-nl.zip", false},
      // Control characters: refused, and shown, not obeyed.
      {"Suffix=n\x1B[31ml\r\n", "n\\x1B[31ml.nfo", true},
      {"Suffix=nl\r\nRelease filename=o\x01\x1B[31mred\r\nRelease filename type=Full\r\n",
       "o\\x01\\x1B[31mred_Full-nl.zip", false},
  };
  const std::string out = out_dir_.File("out");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    out_dir_.Write("p.vkp", std::string("[Release Information]\r\n") + c.entries);
    for (const char* command : {"render", "release"}) {
      std::filesystem::remove_all(out);
      std::filesystem::create_directory(out);
      std::vector<std::string> args = {"--force", "--project", out_dir_.File("p.vkp"), "--out", out};
      if (std::string(command) == "release") args.push_back(out_dir_.File("release/app.exe"));
      const int code = RunCommand(command, args);
      if (std::string(command) == "render" && !c.renderRefuses) {
        EXPECT_EQ(code, 0) << err_.str();
        continue;
      }
      EXPECT_EQ(code, 2);
      EXPECT_EQ(err_.str(), "varnock-cli " + std::string(command) + ": Can't create file \"" + c.shown +
                                "\": a file name may not hold \\ / : * ? \" < > | or a control character. "
                                "Nothing written.\n");
      EXPECT_TRUE(std::filesystem::is_empty(out)) << command;
    }
  }
}

// A picture past its bounds is refused before memory is taken; the text
// files are still written.
TEST_F(RenderCommand, APictureTooLargeLeavesTheTextWritten) {
  std::string huge;
  for (int i = 0; i < 2000; ++i) huge += std::string(1800, '\xDB') + "\r\n";
  out_dir_.Write("huge.asc", huge);
  EXPECT_EQ(Run({"--nfo-template", out_dir_.File("huge.asc"), "--out", out_dir_.Path(), "--png"}), 1);
  EXPECT_NE(err_.str().find("would be too large"), std::string::npos) << err_.str();
  EXPECT_TRUE(std::filesystem::exists(out_dir_.File("nl.nfo")));
  EXPECT_FALSE(std::filesystem::exists(out_dir_.File("nl.nfo.png")));
  EXPECT_TRUE(std::filesystem::exists(out_dir_.File("file_id.diz.png")));
}

}  // namespace
}  // namespace varnock
