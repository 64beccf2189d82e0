// The archive the record tests write, file by file, and the agreement of
// each entry's two headers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeZone("UTC");
    zip_.SetCompressionLevel(clMax);
    zip_.SetCompressionMode(9);
    zip_.SetFileName(dir_ / "rel.zip");
    zip_.Open(kOpenCreate);
    zip_.SetBaseDir(dir_.Folder());
  }

  // Writes a file and adds it in a call of its own.
  void Add(const std::string& name, const std::string& bytes) {
    WriteBytes(dir_ / name, bytes);
    SetModifiedTime(dir_ / name, kWhen);
    zip_.AddByMask(dir_ / name, 47, "");
  }

  ParsedArchive CloseAndParse() {
    zip_.Close();
    return ParseArchive(ReadBytes(dir_ / "rel.zip"));
  }

  // 2021-03-04 05:06:08 UTC
  static constexpr std::time_t kWhen = 1614834368;
  TempDir dir_;
  TZipArchiver zip_;
};

inline void ExpectHeadersAgree(const ParsedEntry& e) {
  const auto& l = e.local;
  const auto& c = e.central;
  EXPECT_EQ(Le32(l.data()), 0x04034b50u);
  EXPECT_EQ(Le16(l.data() + 4), 20);
  // The version made by: its system half is the system's (ModeWord tests).
  EXPECT_EQ(Le16(c.data() + 4) & 0xFF, 20);
  EXPECT_EQ(Le16(c.data() + 6), 20);
  // flags, method, time, date, CRC, sizes and name length: byte for byte.
  EXPECT_TRUE(std::equal(l.begin() + 6, l.begin() + 28, c.begin() + 8)) << e.name;
  EXPECT_EQ(Le16(l.data() + 6), 0) << "flags";
  EXPECT_EQ(Le16(l.data() + 28), Le16(c.data() + 30)) << "extra lengths";
  for (int offset : {32, 34, 36}) EXPECT_EQ(Le16(c.data() + offset), 0) << offset;
  EXPECT_EQ(e.localName, e.name);
  EXPECT_EQ(e.localExtra, e.extra);
}

}  // namespace varnock::test
