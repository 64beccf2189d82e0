// What varnock-cli says on stderr: names shown without a byte a terminal
// would obey, options it does not know, a project too large, --force only
// where it helps, counts in their number, a folder given for the archive,
// and every sentence of its own ended with a full stop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ReleaseCommandFixture.h"

namespace varnock {
namespace {

// The lines of `text` that the command line says itself, "varnock-cli ..."
// (usage lines and texts quoted from elsewhere aside).
std::vector<std::string> OwnLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("varnock-cli ", 0) == 0 && line.rfind("varnock-cli --help", 0) != 0) lines.push_back(line);
  return lines;
}

TEST_F(ReleaseCommand, MessagesSayWhatHappenedInSentencesOfTheirOwn) {
  files_.Write("program.exe", "exe");
  files_.Write("wide.txt", std::string(2100, 'x') + "\r\n");
  files_.Write("tall.txt", std::string(1100, '\n'));
  const std::string program = files_.File("program.exe");
  const std::string project = files_.File("big.vkp");
  const auto projectOf = [&](std::uintmax_t size) {
    return [&, size] {
      files_.Write("big.vkp", "[Release Information]\r\nName=Big\r\n");
      std::filesystem::resize_file(project, size);
    };
  };
  const std::string lone = files_.File(
      "a\x9B"
      "b.exe");
  const std::string cyrillic = files_.File("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.exe");
  const std::string nfo = outDir_.File("nl.nfo");
  const auto nothing = [] {};
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* command;
    std::vector<std::string> args;
    int code;
    std::string says;  // one whole line of stderr
  } cases[] = {
      // A byte 0x80..0x9F outside UTF-8 is a C1 control to a terminal of
      // an 8-bit page; Cyrillic in UTF-8 is made of such bytes and stays.
      {"a lone 0x9B",
       nothing,
       "pack",
       {"--archive", outDir_.File("p.zip"), program, lone},
       1,
       "varnock-cli pack: \"" + files_.File("a\\x9Bb.exe") + "\" is not a file."},
      {"Cyrillic",
       nothing,
       "pack",
       {"--archive", outDir_.File("p.zip"), program, cyrillic},
       1,
       "varnock-cli pack: \"" + cyrillic + "\" is not a file."},
      // An option no command knows is unknown wherever it stands.
      {"render --foo",
       nothing,
       "render",
       {"--foo"},
       2,
       "varnock-cli render: unknown option --foo. Try 'varnock-cli render --help'."},
      {"pack --foo", nothing, "pack", {"--foo"}, 2, "varnock-cli pack: unknown option --foo."},
      {"pack --foo x",
       nothing,
       "pack",
       {"--archive", "a.zip", "--foo", "x"},
       2,
       "varnock-cli pack: unknown option --foo."},
      {"release --foo",
       nothing,
       "release",
       {"--project", kSample, "--foo"},
       2,
       "varnock-cli release: unknown option --foo. Try 'varnock-cli release --help'."},
      {"picture --foo",
       nothing,
       "picture",
       {"--foo"},
       2,
       "varnock-cli picture: unknown option --foo. Try 'varnock-cli picture --help'."},
      {"pack --level without a value",
       nothing,
       "pack",
       {"--archive", "a.zip", "--level"},
       2,
       "varnock-cli pack: option --level needs a value."},
      // One limit for a project, the one the window reads it to, named.
      {"a project of 16 MiB and a byte",
       projectOf(16u * 1024 * 1024 + 1),
       "render",
       {"--project", project, "--out", outDir_.Path()},
       2,
       "varnock-cli render: File \"" + project +
           "\" is too large for a project (16777217 bytes; at most 16777216, 16 MiB, are read)."},
      {"a project of 65 MiB",
       projectOf(std::uintmax_t{65} * 1024 * 1024),
       "release",
       {"--project", project, "--out", outDir_.Path(), program},
       2,
       "varnock-cli release: File \"" + project +
           "\" is too large for a project (68157440 bytes; at most 16777216, 16 MiB, are read)."},
      {"a project of 16 MiB reads",
       projectOf(std::uintmax_t{16} * 1024 * 1024),
       "render",
       {"--project", project, "--out", outDir_.File("sub")},
       0,
       ""},
      // --force only where it would get the file written.
      {"a note that exists",
       [&] { outDir_.Write("nl.nfo", "old"); },
       "release",
       {"--project", kSample, "--out", outDir_.Path(), program},
       2,
       "varnock-cli release: " + nfo + " exists; use --force to replace it. Nothing written."},
      {"a folder at the note's name",
       [&] { std::filesystem::create_directory(nfo); },
       "release",
       {"--project", kSample, "--out", outDir_.Path(), program},
       2,
       "varnock-cli release: Cannot create file \"" + nfo + "\". Is a directory. Nothing written."},
      {"a pipe at the note's name",
       [&] { ASSERT_EQ(::mkfifo(nfo.c_str(), 0666), 0); },
       "render",
       {"--project", kSample, "--out", outDir_.Path()},
       2,
       "varnock-cli render: Cannot create file \"" + nfo + "\". Not a regular file. Nothing written."},
      // Counts in their number.
      {"a picture one line high",
       nothing,
       "picture",
       {"--out", outDir_.Path(), files_.File("wide.txt")},
       1,
       "varnock-cli picture: The picture of 2100 columns by 1 line would be too large (16800 x 16 pixels; at most "
       "16384 a side and 256 MiB are drawn); " +
           outDir_.File("wide.txt.png") + " not written."},
      {"a picture one column wide",
       nothing,
       "picture",
       {"--out", outDir_.Path(), files_.File("tall.txt")},
       1,
       "varnock-cli picture: The picture of 1 column by 1100 lines would be too large (8 x 17600 pixels; at most "
       "16384 a side and 256 MiB are drawn); " +
           outDir_.File("tall.txt.png") + " not written."},
      // A folder given for the archive is said to be one.
      {"an archive name ending in /",
       nothing,
       "pack",
       {"--archive", outDir_.File("a.zip/"), program},
       2,
       "varnock-cli pack: --archive \"" + outDir_.File("a.zip/") + "\" names a folder, not the archive's file."},
      {"an archive name that is a folder",
       nothing,
       "pack",
       {"--archive", outDir_.Path(), program},
       2,
       "varnock-cli pack: --archive \"" + outDir_.Path() + "\" names a folder, not the archive's file."},
      // Sentences end with a full stop.
      {"packing stopped",
       nothing,
       "pack",
       {"--archive", outDir_.File("p.zip"), files_.File("gone.exe")},
       1,
       "varnock-cli pack: packing stopped; no archive was written."},
      {"a project that is none",
       [&] { files_.Write("big.vkp", "{A}\r\n"); },
       "render",
       {"--project", project, "--out", outDir_.Path()},
       2,
       "varnock-cli render: File \"" + project + "\" is not a project: it has no [Release Information] section."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(outDir_.Path());
    std::filesystem::create_directory(outDir_.Path());
    c.arrange();
    EXPECT_EQ(RunCommand(c.command, c.args), c.code) << err_.str();
    const std::vector<std::string> own = OwnLines(err_.str());
    if (!c.says.empty()) {
      EXPECT_NE(std::find(own.begin(), own.end(), c.says), own.end()) << err_.str();
    }
    for (const std::string& line : own)
      EXPECT_TRUE(line.back() == '.' || line.back() == '?' || line.back() == '!') << line;
    EXPECT_EQ(err_.str().find('\x9B'), std::string::npos) << "a lone 0x9B reached the terminal";
  }
}

}  // namespace
}  // namespace varnock
