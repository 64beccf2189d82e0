// Pack as the window runs it, over one release's three files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "output/ErrorReport.h"
#include "output/PackRelease.h"

using namespace std::string_literals;

namespace varnock::test {

// Deterministic bytes deflate cannot do much with, like an executable's.
inline std::string ExeBytes() {
  std::string bytes;
  std::uint32_t x = 2463534242u;
  for (int i = 0; i < 40000; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes += static_cast<char>(i % 7 == 0 ? 0 : x & 0xFF);
  }
  return bytes;
}

inline const std::string kNfo = "\xC9\xCD\xBB My App \xC9\xCD\xBB\r\n"s;
inline const std::string kDiz = "My App 1.0\r\n";
inline const std::string kExe = ExeBytes();
inline constexpr const char* kArchive = "My_App_Keygen-xyz.zip";

class PackReleaseTest : public PackTest {
 protected:
  PackReleaseTest() : PackTest(kNfo, kDiz, "app.exe", kExe) {}

  bool Pack() {
    return RunHandler(dialogs_, [&] { PackRelease(dialogs_, archiver_, record_, insteadSpace_, Out()); });
  }
  std::vector<std::string> AllThree() const { return {Out() + "xyz.nfo", Out() + "file_id.diz", Out() + "app.exe"}; }

  // Each of `chosen` names the archive: refused before the question about
  // replacing it, and the out folder keeps its `names`.
  void ExpectChosenArchiveRefused(const std::vector<std::string>& chosenNames, size_t names) {
    for (const std::string& chosen : chosenNames) {
      SCOPED_TRACE(chosen);
      dialogs_.ClearRecords();
      dialogs_.SetNextFileNames({Out() + "xyz.nfo", chosen, Out() + "app.exe"});
      dialogs_.SetNextAnswer(MessageAnswer::Yes);
      ASSERT_TRUE(Pack());
      EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{
                                      "Error|The archive \"My_App_Keygen-xyz.zip\" is also one of the files to pack"});
      EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Error);
      EXPECT_EQ(folder_.Read("out/My_App_Keygen-xyz.zip"), "old archive");
      EXPECT_EQ(NamesIn(Out()), names) << "nothing written beside it";
      EXPECT_TRUE(dialogs_.OpenedFolders().empty());
    }
  }

  std::string insteadSpace_ = "_";
};

}  // namespace varnock::test
