// varnock-cli convert: any text file as UTF-8 text or a web page, beside the
// file or into a folder, and what it refuses as picture refuses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/Cli.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

class ConvertCommand : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), "convert");
    return RunCli(args, context_, out_, err_);
  }

  CliContext context_;
  test::TempDir files_;
  std::ostringstream out_, err_;
};

// "Aß" and a smiling face over a full block, DOS's end of file and a record
// behind it.
const std::string kArt =
    "A\xE1\x01\r\n\xDB\x1A"
    "SAUCE00";

TEST_F(ConvertCommand, WritesUtf8TextAndAWebPageBesideEachFile) {
  files_.Write("art.nfo", kArt);
  ASSERT_EQ(Run({"--to", "utf8", files_.File("art.nfo")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Wrote " + files_.File("art.nfo.txt") + "\n");
  EXPECT_EQ(err_.str(), "");
  // The whole file, CR LF and 0x1A included, through CP437.
  EXPECT_EQ(files_.Read("art.nfo.txt"), "A\u00DF\u263A\r\n\u2588\u2192SAUCE00");

  ASSERT_EQ(Run({"--to", "html", files_.File("art.nfo")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Wrote " + files_.File("art.nfo.html") + "\n");
  const std::string html = files_.Read("art.nfo.html");
  EXPECT_NE(html.find("<title>art.nfo</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<pre>\nA\u00DF\u263A\n\u2588\n</pre>"), std::string::npos) << html;
  EXPECT_EQ(html.find("SAUCE"), std::string::npos);

  // Another page, into a folder made for it; the file given stays as it was.
  const std::string out = files_.File("converted/new");
  ASSERT_EQ(Run({"--codepage", "cp866", "--out", out, "--to", "utf8", files_.File("art.nfo")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Wrote " + JoinPath(out, "art.nfo.txt") + "\n");
  EXPECT_EQ(files_.Read("converted/new/art.nfo.txt"), "A\u0441\u263A\r\n\u2588\u2192SAUCE00");
  EXPECT_EQ(files_.Read("art.nfo"), kArt);
  ASSERT_EQ(Run({"--codepage", "cp1251", "--force", "--to", "utf8", files_.File("art.nfo")}), 0) << err_.str();
  EXPECT_EQ(files_.Read("art.nfo.txt"), "A\u0431\u263A\r\n\u042B\u2192SAUCE00");
}

TEST_F(ConvertCommand, RefusesBeforeWritingAnything) {
  files_.Write("a/x.nfo", "one");
  files_.Write("b/x.nfo", "two");
  files_.Write("b/y.diz", "three");
  files_.Write("b/y.diz.txt", "converted before");
  // One byte past the limit every input is read within, without its bytes
  // taking room on the disk.
  files_.Write("big.nfo", "");
  std::filesystem::resize_file(files_.File("big.nfo"), kDefaultReadLimit + 1);
  const std::string out = files_.File("out");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  } refusals[] = {
      {"no format",
       {files_.File("a/x.nfo")},
       "convert: --to utf8 or --to html is needed. Try 'varnock-cli convert --help'."},
      {"an unknown format", {"--to", "rtf", files_.File("a/x.nfo")}, "--to takes utf8 or html, not 'rtf'"},
      {"--to without a value", {files_.File("a/x.nfo"), "--to"}, "option --to needs a value"},
      {"an unknown page",
       {"--to", "utf8", "--codepage", "cp850", files_.File("a/x.nfo")},
       "--codepage takes cp437, cp866 or cp1251"},
      {"no file", {"--to", "html"}, "no files to convert"},
      {"an output that exists",
       {"--to", "utf8", files_.File("a/x.nfo"), files_.File("b/y.diz")},
       "y.diz.txt exists; use --force to replace it. Nothing written."},
      {"two files of one name",
       {"--to", "html", "--out", out, files_.File("a/x.nfo"), files_.File("b/x.nfo")},
       "would both be converted to"},
      {"an output over a file converted",
       {"--to", "utf8", "--force", files_.File("b/y.diz"), files_.File("b/y.diz.txt")},
       "The UTF-8 text of \"" + files_.File("b/y.diz") + "\" would replace"},
      {"a file that is not there",
       {"--to", "utf8", files_.File("a/x.nfo"), files_.File("a/none.nfo")},
       "Cannot open file"},
      {"a file past the read limit",
       {"--to", "html", "--force", files_.File("a/x.nfo"), files_.File("big.nfo")},
       "is too large (67108865 bytes; at most 67108864 are read). Nothing written."},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(Run(r.args), 2);
    EXPECT_NE(err_.str().find(r.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_FALSE(FileExists(files_.File("a/x.nfo.txt")));
    EXPECT_FALSE(FileExists(files_.File("a/x.nfo.html")));
    EXPECT_FALSE(FolderExists(out));
    EXPECT_EQ(files_.Read("b/y.diz.txt"), "converted before");
  }

  // --force replaces it; --help tells the command alone.
  ASSERT_EQ(Run({"--to", "utf8", "--force", files_.File("b/y.diz")}), 0) << err_.str();
  EXPECT_EQ(files_.Read("b/y.diz.txt"), "three");
  ASSERT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("Usage:\n  varnock-cli convert --to utf8|html", 0), 0u) << out_.str();
}

}  // namespace
}  // namespace varnock
