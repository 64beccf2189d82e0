// What only POSIX has: permission bits and the umask, pipes and devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/Replacement.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// Replacing a file keeps its mode and refuses one without write permission;
// a new file gets 0666 less the umask.
TEST(WriteFileAtomically, ModesAndReadOnlyFiles) {
  test::TempDir dir;
  const mode_t mask = ::umask(077);
  WriteFileAtomically(dir.File("new077"), "x");
  ::umask(022);
  WriteFileAtomically(dir.File("new022"), "x");
  ::umask(mask);
  dir.Write("kept", "old");
  ASSERT_EQ(::chmod(dir.File("kept").c_str(), 0640), 0);
  WriteFileAtomically(dir.File("kept"), "new");
  dir.Write("locked", "old");
  ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0444), 0);
  try {
    WriteFileAtomically(dir.File("locked"), "new");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + dir.File("locked") + "\". " + SystemReason(Fault::kAccessDenied));
  }
  EXPECT_EQ(dir.Read("locked"), "old");
  const struct {
    const char* name;
    mode_t mode;
  } cases[] = {{"new077", 0600}, {"new022", 0644}, {"kept", 0640}, {"locked", 0444}};
  for (const auto& c : cases) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode) << c.name;
  }
  EXPECT_EQ(dir.EntryCount(), 4u) << "no temporary file left";
}

// A '\\' is part of a POSIX name, so the '.' before it begins an extension.
TEST(Paths, ABackslashIsPartOfAName) { EXPECT_EQ(SettingsPathFor("/opt/v.1\\varnock"), "/opt/v.ini"); }

// A pipe nobody writes to and a device are refused at once, not waited on
// or read to their limit.
TEST(ReadWholeFile, RefusesPipesAndDevices) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  for (const std::string& special : {dir.File("fifo"), std::string("/dev/zero")}) {
    try {
      ReadWholeFile(special);
      FAIL() << special;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + special + "\". Not a regular file");
    }
  }
}

}  // namespace
}  // namespace varnock
