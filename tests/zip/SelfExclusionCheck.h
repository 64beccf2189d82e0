// The archive y[1].zip packed over, named in every way the test can think
// of: it must never go into itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {

// `otherName` makes one more name of the archive in the folder and gives it.
inline void ExpectNeverAddedToItself(const std::function<std::string(const TempDir&)>& otherName) {
  TempDir dir;
  WriteBytes(dir / "y[1].zip", "an archive packed before");
  const std::string other = otherName(dir);
  WriteBytes(dir / "a.txt", "a");
  TZipArchiver zip;
  zip.SetFileName(dir / "y[1].zip");
  zip.Open(kOpenCreate);
  zip.SetBaseDir(dir.Folder());
  for (const std::string& given : {dir / "y[1].zip", other, zip.WorkingPath(), dir / "*"}) zip.AddByMask(given, 47, "");
  ASSERT_EQ(zip.Entries().size(), 1u);
  EXPECT_EQ(zip.Entries()[0].storedName, "a.txt");
  zip.Close();
  ExpectReadersAccept(dir / "y[1].zip", {{"a.txt", "a"}});
}

}  // namespace varnock::test
