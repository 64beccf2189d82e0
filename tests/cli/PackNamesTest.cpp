// varnock-cli pack end to end: the names its archives hold, files in and
// outside the base folder, relative to the current folder, as outside
// readers list them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "support/ZipReadBack.h"

namespace varnock {
namespace {

// The current folder for one test, put back after it.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(folder));
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// No name in the archive starts at the root or climbs out of the folder it
// is extracted to, and none names the folders of whoever packed it: a file
// outside the base goes in under its own name.
TEST_F(CliTest, PackNamesFilesInsideTheBaseByTheirPathAndOthersByTheirName) {
  test::TempDir work;
  const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.txt";  // Пример.txt
  work.Write("notes/readme.txt", "readme");
  work.Write("build/app.exe", "exe");
  work.Write("build/" + cyrillic, "cyrillic");
  const std::vector<std::string> files = {"notes/readme.txt", "build/app.exe", "build/" + cyrillic};
  const struct {
    std::vector<std::string> base;
    std::vector<std::string> stored;
  } cases[] = {
      {{}, {"readme.txt", "app.exe", cyrillic}},
      {{"--base", "."}, {"notes/readme.txt", "build/app.exe", "build/" + cyrillic}},
      {{"--base", "build"}, {"readme.txt", "app.exe", cyrillic}},
      {{"--base", "notes/.."}, {"notes/readme.txt", "build/app.exe", "build/" + cyrillic}},
  };
  const InFolder inWork(work.Folder());
  for (const auto& c : cases) {
    for (const char* names : {"cp866", "utf8"}) {
      SCOPED_TRACE(::testing::PrintToString(c.base) + " " + names);
      std::filesystem::remove("r.zip");
      std::vector<std::string> args = {"--archive", "r.zip", "--names", names};
      args.insert(args.end(), c.base.begin(), c.base.end());
      args.insert(args.end(), files.begin(), files.end());
      ASSERT_EQ(RunCommand("pack", args), 0) << err_.str();
      test::ExpectReadersShow(work / "r.zip", c.stored);
      if (std::string(names) == "utf8") {
        // Python's zipfile takes the UTF-8 flag in every version; the extra
        // field beside a DOS name only from 3.12 on.
        test::ExpectReadersAccept(work / "r.zip",
                                  {{c.stored[0], "readme"}, {c.stored[1], "exe"}, {c.stored[2], "cyrillic"}}, 0x0800);
      }
    }
  }
}

}  // namespace
}  // namespace varnock
