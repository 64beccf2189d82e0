// Stored names of Windows paths: drives, shares, "\" and names that differ
// only in case.
#include <gtest/gtest.h>

#include "zip/StoredName.h"

namespace varnock {
namespace {

TEST(StoredNameWin32, OnlyTheBasesOwnFoldersAreNamed) {
  // The bases do not exist, so they are taken as they stand.
  const struct {
    const char* path;
    const char* base;
    const char* stored;
  } cases[] = {
      {"C:\\R\\Output\\sub\\a.txt", "C:\\R\\Output", "sub/a.txt"},
      {"c:\\r\\OUTPUT\\sub\\a.txt", "C:\\R\\Output\\", "sub/a.txt"},
      {"C:/R/Output/sub\\a.txt", "C:\\R\\Output", "sub/a.txt"},
      {"sub\\a.txt", "C:\\R\\Output", "sub/a.txt"},
      {"D:\\R\\Output\\a.txt", "C:\\R\\Output", "a.txt"},
      {"C:\\Windows\\System32\\evil.dll", "C:\\R\\Output", "evil.dll"},
      {"C:\\R\\Output\\..\\up.txt", "C:\\R\\Output", "up.txt"},
      {"..\\..\\up.txt", "C:\\R\\Output", "up.txt"},
      {"\\\\server\\share\\x.txt", "C:\\R\\Output", "x.txt"},
      {"\\\\server\\share\\R\\x.txt", "\\\\server\\share", "R/x.txt"},
      {"C:\\R\\Outputs\\x.txt", "C:\\R\\Output", "x.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredName(c.path, c.base, spRelativePath), c.stored) << c.path;
}

}  // namespace
}  // namespace varnock
