// INI profile rules, integers, and writes that never leave a broken file.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "support/FailingFileLayer.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// A batch leaves exactly the bytes the writes one by one leave, from files
// with other sections, odd line ends and no end after the last line.
TEST(IniWrite, ABatchLeavesTheBytesOfTheWritesOneByOne) {
  const std::string starts[] = {
      "",
      "[Release Information]\r\nApplication=old\r\nKeep=this\n\n[Other]\rX=1",
      "; a comment\n[team info]\r\nMembers=a{#}b\r\n\r\n",
  };
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } writes[] = {
      {"Release Information", "Application", "new"},
      {"Release Information", "Suffix", "xyz"},
      {"Team Info", "Members", "m"},
      {"Team Info", "Greetings", "g\r\nh"},
      {"New Section", "K", "  spaced  "},
      {"release information", "APPLICATION", "again"},
  };
  for (const std::string& start : starts) {
    testing::TempDir dir;
    dir.Write("one.ini", start);
    dir.Write("batch.ini", start);
    IniFile oneByOne(dir.File("one.ini"));
    for (const auto& w : writes) oneByOne.WriteString(w.section, w.key, w.value);
    IniFile batch(dir.File("batch.ini"));
    batch.BeginBatch();
    for (const auto& w : writes) batch.WriteString(w.section, w.key, w.value);
    EXPECT_EQ(dir.Read("batch.ini"), start) << "nothing on disk before the commit";
    batch.Commit();
    EXPECT_EQ(dir.Read("batch.ini"), dir.Read("one.ini")) << start;
    EXPECT_EQ(batch.ReadString("Team Info", "Greetings", ""), "g  h");
  }
}

TEST(IniRead, ValueRules) {
  testing::TempDir dir;
  dir.Write("a.ini",
            "; comment=not a key\n"
            "[Main]\r\n"
            "  Plain =  spaced value \t\r\n"
            "Quoted=\"  kept inside  \"\r\n"
            "Single='x'\n"
            "Mismatched=\"x'\r"
            "OnlyQuote=\"\r\n"
            "Empty=\r\n"
            "plain=second one does not count\r\n"
            "[ main ]\r\n"
            "Other=from a later section of the same name\r\n"
            "[Long]\r\n"
            "V=" +
                std::string(3000, 'x') + "\r\n");
  const IniFile ini(dir.File("a.ini"));
  const struct {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"main", "PLAIN", "spaced value"},     {"Main", "Quoted", "  kept inside  "}, {"Main", "Single", "x"},
      {"Main", "Mismatched", "\"x'"},        {"Main", "OnlyQuote", "\""},           {"Main", "Empty", ""},
      {"Main", "Other", "default"},          {"Main", "; comment", "default"},      {"Nope", "Plain", "default"},
      {"Long", "V", std::string(2047, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.key;
  EXPECT_EQ(IniFile(dir.File("missing.ini")).ReadString("Main", "Plain", "d"), "d");
  EXPECT_EQ(IniFile(dir.Path()).ReadString("Main", "Plain", "d"), "d");  // a folder reads as empty
}

TEST(IniRead, Integers) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-7", true, -7},
      {"+5", true, 5},
      {"0x20", true, 32},
      {"0X1f", true, 31},
      {"$10", true, 16},
      {"x10", true, 16},
      {"-$10", true, -16},
      {" \t12", true, 12},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"0x", false, 0},
      {"0xZZ", false, 0},
      {"1.5", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"$100000000", false, 0},
  };
  for (const auto& c : cases) {
    int value = 0;
    EXPECT_EQ(IniFile::ParseInteger(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  testing::TempDir dir;
  dir.Write("b.ini", "[S]\r\nT=0x20\r\nBad=abc\r\nB2=2\r\nB0=0\r\n");
  const IniFile ini(dir.File("b.ini"));
  EXPECT_EQ(ini.ReadInteger("S", "T", 0), 32);
  EXPECT_EQ(ini.ReadInteger("S", "Bad", 1), 1);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
  EXPECT_TRUE(ini.ReadBool("S", "B2", false));
  EXPECT_FALSE(ini.ReadBool("S", "B0", true));
  EXPECT_FALSE(ini.ReadBool("S", "Bad", false));
}

TEST(IniWrite, ReplacesInPlaceAndKeepsEveryOtherLine) {
  testing::TempDir dir;
  dir.Write("c.ini", "; keep me\n[One]\nA=1\nb = 2\n\n[Two]\r\nC=3");
  IniFile ini(dir.File("c.ini"));
  ini.WriteString("one", "B", "two");    // replaced in place, other lines and their LF ends stay
  ini.WriteString("One", "New", "n");    // added after the section's last line, before the blank
  ini.WriteString("Two", "D", "4");      // a last line without a line end gets one
  ini.WriteString("Three", "E", " 5 ");  // a new section at the end
  EXPECT_EQ(dir.Read("c.ini"),
            "; keep me\n[One]\nA=1\nB=two\r\nNew=n\r\n\n[Two]\r\nC=3\r\nD=4\r\n\r\n[Three]\r\nE= 5 \r\n");
  EXPECT_EQ(IniFile(dir.File("c.ini")).ReadString("Three", "E", ""), "5");

  IniFile fresh(dir.File("new.ini"));
  fresh.WriteInteger("Position", "Top", -3);
  fresh.WriteBool("Options", "Flag", true);
  fresh.WriteString("Options", "Text", "line1\r\nline2");
  EXPECT_EQ(dir.Read("new.ini"), "[Position]\r\nTop=-3\r\n\r\n[Options]\r\nFlag=1\r\nText=line1  line2\r\n");
}

// Every way a write can fail leaves the old file byte for byte, raises the
// one message, and leaves no temporary file in the folder.
TEST(IniWrite, FailuresKeepTheOldFile) {
  const std::string old = "[S]\r\nKey=old\r\nOther=kept\r\n";
  const auto failures = {
      +[](testing::FailingFileLayer& l) { l.writeBudget = 0; },
      +[](testing::FailingFileLayer& l) { l.writeBudget = 7; },
      +[](testing::FailingFileLayer& l) { l.failRename = true; },
      +[](testing::FailingFileLayer& l) { l.failSync = true; },
  };
  for (auto arrange : failures) {
    testing::TempDir dir;
    dir.Write("s.ini", old);
    testing::FailingFileLayer layer;
    arrange(layer);
    ScopedFileLayer scoped(layer);
    IniFile ini(dir.File("s.ini"));
    try {
      ini.WriteString("S", "Key", "new value");
      FAIL() << "the write should fail";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.File("s.ini"));
    }
    EXPECT_EQ(dir.Read("s.ini"), old);
    EXPECT_EQ(dir.EntryCount(), 1u);
  }
}

TEST(IniWrite, PathsThatCannotHoldAFile) {
  testing::TempDir dir;
  dir.Write("plainfile", "x");
  for (const std::string& path : {dir.File("plainfile/inside.ini"), dir.Path()}) {
    IniFile ini(path);
    try {
      ini.WriteString("S", "K", "v");
      FAIL() << path;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
  }
  EXPECT_EQ(dir.Read("plainfile"), "x");
}

}  // namespace
}  // namespace varnock
