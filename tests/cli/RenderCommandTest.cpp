// varnock-cli render: what it writes, when it refuses, and its exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "CliFixture.h"
#include "cli/Cli.h"
#include "release/ProjectFile.h"
#include "release/StartRecord.h"
#include "render/Render.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

class RenderCommand : public CliTest {
 protected:
  int Run(std::vector<std::string> args) { return RunCommand("render", std::move(args)); }

  std::string Expected(const std::string& templatePath, TemplateKind kind, const TReleaseInfo& record,
                       Charset charset = Charset::Cp866) {
    return JoinLinesCrLf(RenderTemplate(LoadTemplateFile(templatePath), kind, record, charset, context_.dateFormat));
  }

  testing::TempDir out_dir_;
};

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

TEST_F(RenderCommand, RefusesBadInputAndWritesNothing) {
  out_dir_.Write("evil.vkp", "[Release Information]\r\nSuffix=../escaped\r\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--nfo-template", "/nonexistent/t.asc"}, "/nonexistent/t.asc"},
      {{"--diz-template", "/nonexistent/d.asc"}, "/nonexistent/d.asc"},
      {{"--project", "/nonexistent/p.vkp"}, "/nonexistent/p.vkp"},
      {{"--project", out_dir_.File("evil.vkp")}, "outside the output folder"},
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
  for (const std::vector<std::string>& asked : {std::vector<std::string>{"--help"},
                                                {"pack", "--help"},
                                                {"render", "--out", "x", "-h"},
                                                {"pack", "--archive", "--help"}}) {
    out.str("");
    EXPECT_EQ(RunCli(asked, context_, out, err), 0) << asked.back();
    EXPECT_NE(out.str().find("varnock-cli render"), std::string::npos);
  }
  EXPECT_EQ(RunCli({"frobnicate"}, context_, out, err), 2);
  EXPECT_EQ(RunCli({}, context_, out, err), 2);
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
  EXPECT_TRUE(std::filesystem::exists(out_dir_.File("\xD0\xB0\xD0\xB1\xD1\x8F.nfo"))) << "UTF-8 \"aby\" in Cyrillic";

  out_dir_.Write("t.asc", "{A}\r\n");
  ASSERT_EQ(::mkfifo(out_dir_.File("fifo.vkp").c_str(), 0600), 0);
  const struct {
    std::string project;
    std::string message;
  } refused[] = {
      {out_dir_.File("t.asc"),
       "File \"" + out_dir_.File("t.asc") + "\" is not a project: it has no [Release Information] section"},
      {out_dir_.File("fifo.vkp"), "Cannot open file \"" + out_dir_.File("fifo.vkp") + "\". Not a regular file"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(Run({"--project", r.project, "--out", out_dir_.Path(), "--force"}), 2);
    EXPECT_EQ(err_.str(), "varnock-cli render: " + r.message + "\n");
  }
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
