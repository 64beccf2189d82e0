// Release file name, output names and the settings file.
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "release/ReleaseFileName.h"
#include "release/Settings.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

// Only the plain space is replaced, one character for one, so the length never changes: "  two  "
// with "_" becomes "__two__". A tab is kept as it is. An empty or a space replacement leaves the
// spaces in place rather than removing them.
TEST(ReleaseFileName, SpacesReplacedInPlace) {
  const struct {
    std::string name, instead, expected;
  } cases[] = {
      {"My Program 2", "_", "My_Program_2"}, {"  two  ", "_", "__two__"},       {"a\tb c", "-", "a\tb-c"},
      {"My Program", "", "My Program"},      {"My Program", " ", "My Program"}, {"", "_", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeReleaseFileName(c.name, c.instead), c.expected) << c.name;
}

// The archive name is put together as file name, replacement, type, a dash, suffix, then ".zip":
// "My_App" + "_" + "Keygen" + "-" + "xyz" + ".zip".
TEST(ReleaseFileName, ArchiveAndNfoNames) {
  TReleaseInfo r;
  r.edFileName = "My_App";
  r.edFileNameType = "Keygen";
  r.cbSuffix = "xyz";
  EXPECT_EQ(ArchiveName(r, "_"), "My_App_Keygen-xyz.zip");
  EXPECT_EQ(ArchiveName(r, ""), "My_AppKeygen-xyz.zip");
  r.edFileNameType = "";
  r.cbSuffix = "";
  // The replacement and the dash are added even when the type and the suffix are empty, which
  // gives "My_App_-.zip".
  EXPECT_EQ(ArchiveName(r, "_"), "My_App_-.zip");
  // The file name "My_App" does not take part in the NFO name, so an empty suffix leaves only
  // ".nfo".
  EXPECT_EQ(NfoFileName(r), ".nfo");
  EXPECT_EQ(ShortName("folder/name.zip"), "name.zip");
  EXPECT_EQ(ShortName("name.zip"), "name.zip");
  // Names made of dots and spaces still count as plain, as long as they are not "." or "..".
  for (const char* ok : {"xyz.nfo", ".nfo", "a b.zip", "...nfo"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  // The length 3 is passed so the string keeps its embedded NUL; built from a plain char pointer,
  // it would end at "a".
  const std::string bad[] = {"", ".", "..", "../x.nfo", "a/b.nfo", "a\\b.nfo", std::string("a\0b", 3)};
  for (const std::string& name : bad) EXPECT_FALSE(IsPlainFileName(name)) << name;
}

// Every character Windows forbids in a file name is refused wherever it
// stands, the control characters included; the characters next to them in
// the code page, and the letters beyond ASCII, are not.
TEST(ReleaseFileName, WindowsForbiddenCharactersMakeNoPlainName) {
  std::string forbidden = "\\/:*?\"<>|";
  // The control bytes 0x00 to 0x1F are added to the nine printable characters.
  for (int c = 0x00; c < 0x20; ++c) forbidden += static_cast<char>(c);
  for (const char c : forbidden) {
    // Each forbidden byte is tried at the start, in the middle, at the end, and as the whole name.
    for (const std::string& name : {std::string(1, c) + "x.nfo", "x" + std::string(1, c) + ".nfo",
                                    "x.nfo" + std::string(1, c), std::string(1, c)})
      EXPECT_FALSE(IsPlainFileName(name)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
  }
  // DEL (0x7F), bytes above 0x7F and a double dot inside a name are all accepted.
  for (const char* ok : {" x.nfo", "x .zip", "a+b=c;d,e'f.zip", "[x]{y}(z)!#$%&@^`~_-.zip", "x\x7F.nfo",
                         "\xCF\xF0\xEE\xE3.zip", "\x98\xA0\xFF.nfo", "x..zip"})
    EXPECT_TRUE(IsPlainFileName(ok)) << ok;
}

// With no file, the values read back as charset 1, position 0,0, "_" and false. Charset reads as 1
// for 5 and as -1 for -7, and text that is not a number gives 1. Top accepts hex (0x20 reads as
// 32). ReleaseLowerCase=2 counts as true. InsteadSpace keeps only its first character, so "-+"
// becomes "-". An empty InsteadSpace stays empty rather than falling back to "_". Section and key
// names match in any case, and the quotes around a lone space keep that space.
TEST(Settings, StoredValuesAsRead) {
  const struct {
    std::string content;
    StoredSettings expected;
  } cases[] = {
      {"", {1, 0, 0, "_", false}},
      {"[Additional]\r\nCharset=5\r\n", {1, 0, 0, "_", false}},
      {"[Additional]\r\nCharset=-7\r\n", {-1, 0, 0, "_", false}},
      {"[Additional]\r\nCharset=abc\r\n", {1, 0, 0, "_", false}},
      {"[Additional]\r\nCharset=0\r\n", {0, 0, 0, "_", false}},
      {"[Position]\r\nTop=0x20\r\nLeft=-15\r\n", {1, 32, -15, "_", false}},
      {"[Options]\r\nReleaseLowerCase=2\r\nInsteadSpace=-+\r\n", {1, 0, 0, "-", true}},
      {"[Options]\r\nInsteadSpace=\r\n", {1, 0, 0, "", false}},
      {"[options]\r\ninsteadspace=\" \"\r\n", {1, 0, 0, " ", false}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh folder, so no file from an earlier case is still there to be read.
    test::TempDir dir;
    // For empty content no file is written at all, which exercises the missing-file path.
    if (!c.content.empty()) dir.Write("varnock.ini", c.content);
    const StoredSettings s = ReadSettings(dir.File("varnock.ini"));
    EXPECT_EQ(s.charsetItem, c.expected.charsetItem) << c.content;
    EXPECT_EQ(s.top, c.expected.top) << c.content;
    EXPECT_EQ(s.left, c.expected.left) << c.content;
    EXPECT_EQ(s.insteadSpace, c.expected.insteadSpace) << c.content;
    EXPECT_EQ(s.releaseLowerCase, c.expected.releaseLowerCase) << c.content;
  }
}

// The names in the archive: utf8 (or utf-8, in any case) picks UTF-8
// names, anything else the CP866 default.
TEST(Settings, ArchiveNamesAsRead) {
  // The key is read only under [Options]; the same key under [Additional] is ignored.
  const struct {
    const char* content;
    bool utf8;
  } cases[] = {
      {"", false},
      {"[Options]\r\nArchiveNames=utf8\r\n", true},
      {"[options]\r\narchivenames = \"UTF-8\"\r\n", true},
      {"[Options]\r\nArchiveNames=Utf8\r\n", true},
      {"[Options]\r\nArchiveNames=cp866\r\n", false},
      {"[Options]\r\nArchiveNames=utf16\r\n", false},
      {"[Options]\r\nArchiveNames=\r\n", false},
      {"[Additional]\r\nArchiveNames=utf8\r\n", false},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    if (*c.content) dir.Write("varnock.ini", c.content);
    EXPECT_EQ(ReadSettings(dir.File("varnock.ini")).utf8ArchiveNames, c.utf8) << c.content;
  }
}

// 437 is CP437; anything else, or nothing, is the CP866 of every older file.
TEST(Settings, DosPageAsRead) {
  // The value is compared as exact text, so "cp437" and "4370" fall back to CP866, while quotes
  // and blanks around 437 are accepted.
  const struct {
    const char* content;
    DosPage page;
  } cases[] = {
      {"", DosPage::Cp866},
      {"[Options]\r\nDosPage=437\r\n", DosPage::Cp437},
      {"[options]\r\ndospage = \"437\"\r\n", DosPage::Cp437},
      {"[Options]\r\nDosPage=866\r\n", DosPage::Cp866},
      {"[Options]\r\nDosPage=cp437\r\n", DosPage::Cp866},
      {"[Options]\r\nDosPage=4370\r\n", DosPage::Cp866},
      {"[Options]\r\nDosPage=1251\r\n", DosPage::Cp866},
      {"[Options]\r\nDosPage=\r\n", DosPage::Cp866},
      {"[Additional]\r\nDosPage=437\r\n", DosPage::Cp866},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    if (*c.content) dir.Write("varnock.ini", c.content);
    EXPECT_EQ(ReadSettings(dir.File("varnock.ini")).dosPage, c.page) << c.content;
  }
}

// The fields are given in the order charset, top, left, replacement, lower case, UTF-8 names, DOS
// page and SFV. The sections are written as Position, Options, Additional, with a blank line
// between them, and only the first character of "-+" is stored.
TEST(Settings, WrittenInOrderAndReadBack) {
  test::TempDir dir;
  const std::string path = dir.File("varnock.ini");
  // A file that does not exist yet yields writeSfv false.
  EXPECT_FALSE(ReadSettings(path).writeSfv) << "no SFV unless asked for";
  WriteSettings(path, {-1, 32, 7, "-+", true, true, DosPage::Cp437, true});
  EXPECT_EQ(dir.Read("varnock.ini"),
            "[Position]\r\nTop=32\r\nLeft=7\r\n\r\n[Options]\r\nInsteadSpace=-\r\nReleaseLowerCase=1\r\n"
            "ArchiveNames=utf8\r\nDosPage=437\r\nWriteSfv=1\r\n\r\n[Additional]\r\nCharset=-1\r\n");
  EXPECT_TRUE(ReadSettings(path).utf8ArchiveNames);
  EXPECT_EQ(ReadSettings(path).dosPage, DosPage::Cp437);
  EXPECT_TRUE(ReadSettings(path).writeSfv);
  // A default-built value writes every key explicitly ("cp866", "866", "0") instead of leaving
  // keys out.
  WriteSettings(path, {});
  EXPECT_EQ(IniFile(path).ReadString("Options", "ArchiveNames", "?"), "cp866");
  EXPECT_EQ(IniFile(path).ReadString("Options", "DosPage", "?"), "866");
  EXPECT_EQ(IniFile(path).ReadString("Options", "WriteSfv", "?"), "0");
  EXPECT_FALSE(ReadSettings(path).utf8ArchiveNames);
  EXPECT_EQ(ReadSettings(path).dosPage, DosPage::Cp866);
  EXPECT_FALSE(ReadSettings(path).writeSfv);
  // A lone space, an empty string and "x" all survive a write followed by a read, even though the
  // first two differ from the "_" default.
  for (const std::string& instead : {std::string(" "), std::string(), std::string("x")}) {
    WriteSettings(path, {1, 0, 0, instead, false});
    EXPECT_EQ(ReadSettings(path).insteadSpace, instead) << "'" << instead << "'";
  }
}

}  // namespace
}  // namespace varnock
