// varnock-cli render over the case folders of tests/cli/cases: each case's
// NFO and file_id.diz must be the bytes kept beside its inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "platform/File.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// A case folder holds:
//   project.vkp                          the record, its release date fixed
//   template.nfo.asc, template.diz.asc   the case's own templates, when it has them
//   args                                 more options for render, words between blanks
//                                        (--charset, and --nfo-template or --diz-template
//                                        naming a shipped one as "Templates/NFO/cp437.asc":
//                                        relative to the program's folder, which holds
//                                        them as render's defaults are held)
//   expected.nfo, expected.diz           the bytes render must write
//   expected.err                         its notes on stderr (characters lost, the
//                                        layout broken), when it has any
// With VARNOCK_UPDATE_CASES=1 in the environment the test writes what it
// rendered into the expected files instead, and says so by skipping.
const std::string kCases = VARNOCK_RENDER_CASES;

// Read when the program starts, so a folder added is a case added, with no
// CMake run in between.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(test::Utf8Path(kCases), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory()) names.push_back(test::Utf8Of(it->path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes outside printable ASCII as \xNN: art, code pages and line ends
// stay apart in a message.
std::string Shown(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  return shown;
}

// Lines with their ends as written, so that a CR LF turned into LF shows
// on its line.
std::vector<std::string> LinesWithEnds(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (crLf) ++i;
    if (crLf || bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(bytes.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// Up to eight lines that differ, expected ("-") over rendered ("+"), with
// the first column that differs.
std::string Difference(const std::string& name, const std::string& expected, const std::string& rendered) {
  const std::vector<std::string> want = LinesWithEnds(expected), got = LinesWithEnds(rendered);
  std::ostringstream text;
  text << name << " differs: " << want.size() << " lines, " << expected.size() << " bytes expected; " << got.size()
       << " lines, " << rendered.size() << " bytes rendered\n";
  int shown = 0;
  for (size_t i = 0; i < std::max(want.size(), got.size()) && shown < 8; ++i) {
    const std::string none = "(no line)";
    const std::string& a = i < want.size() ? want[i] : none;
    const std::string& b = i < got.size() ? got[i] : none;
    if (i < want.size() && i < got.size() && a == b) continue;
    const auto column = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin() + 1;
    text << "line " << i + 1 << ", column " << column << ":\n  - " << Shown(a) << "\n  + " << Shown(b) << "\n";
    ++shown;
  }
  return text.str();
}

class RenderCase : public CliTest, public ::testing::WithParamInterface<std::string> {
 protected:
  std::string CaseFile(const std::string& name) const { return kCases + "/" + GetParam() + "/" + name; }

  // render's options for the case, its output going to out_dir_.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> args = {"--project", CaseFile("project.vkp"), "--out", out_dir_.Path()};
    for (const char* kind : {"nfo", "diz"}) {
      const std::string own = CaseFile(std::string("template.") + kind + ".asc");
      if (FileExists(own)) args.insert(args.end(), {std::string("--") + kind + "-template", own});
    }
    if (!FileExists(CaseFile("args"))) return args;
    std::istringstream words(ReadWholeFile(CaseFile("args")));
    for (std::string word; words >> word;) {
      const bool templateNamed = args.back() == "--nfo-template" || args.back() == "--diz-template";
      args.push_back(templateNamed ? exe_.File(word) : word);
    }
    return args;
  }

  // The one NFO render wrote beside file_id.diz, by whatever name the
  // suffix gave it.
  std::string WrittenNfo() const {
    std::vector<std::string> nfos;
    for (const auto& entry : std::filesystem::directory_iterator(test::Utf8Path(out_dir_.Folder())))
      if (entry.path().extension() == ".nfo") nfos.push_back(test::Utf8Of(entry.path().filename()));
    EXPECT_EQ(nfos.size(), 1u) << "NFO files written";
    return nfos.empty() ? std::string() : out_dir_.Read(nfos.front());
  }

  test::TempDir out_dir_;
};

TEST_P(RenderCase, WritesTheExpectedBytes) {
  ASSERT_TRUE(FileExists(CaseFile("project.vkp"))) << GetParam() << " has no project.vkp";
  ASSERT_EQ(RunCommand("render", Arguments()), 0) << err_.str();
  const std::string nfo = WrittenNfo(), diz = out_dir_.Read("file_id.diz");
  ASSERT_EQ(out_dir_.EntryCount(), 2u);

  if (const char* update = std::getenv("VARNOCK_UPDATE_CASES"); update != nullptr && std::string(update) == "1") {
    std::ofstream(test::Utf8Path(CaseFile("expected.nfo")), std::ios::binary) << nfo;
    std::ofstream(test::Utf8Path(CaseFile("expected.diz")), std::ios::binary) << diz;
    std::filesystem::remove(test::Utf8Path(CaseFile("expected.err")));
    if (!err_.str().empty()) std::ofstream(test::Utf8Path(CaseFile("expected.err")), std::ios::binary) << err_.str();
    GTEST_SKIP() << "wrote the expected files of " << GetParam() << ": read them before they are committed";
  }
  EXPECT_EQ(err_.str(), FileExists(CaseFile("expected.err")) ? ReadWholeFile(CaseFile("expected.err")) : "");
  for (const auto& [file, rendered] : {std::pair{"expected.nfo", nfo}, std::pair{"expected.diz", diz}}) {
    const std::string name = GetParam() + "/" + file;
    if (!FileExists(CaseFile(file))) {
      ADD_FAILURE() << name << " is missing: render the case once with VARNOCK_UPDATE_CASES=1 and read it";
      continue;
    }
    const std::string expected = ReadWholeFile(CaseFile(file));
    EXPECT_TRUE(expected == rendered) << Difference(name, expected, rendered);
  }
}

// Case names as GoogleTest takes them: letters, digits and underscores.
std::string CaseTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Folders, RenderCase, ::testing::ValuesIn(CaseNames()), CaseTestName);

}  // namespace
}  // namespace varnock
