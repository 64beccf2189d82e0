// Text helpers, code pages, dates, paths and temporary files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/CodePage.h"
#include "platform/ExeFolder.h"
#include "platform/LocalePicture.h"
#include "platform/Replacement.h"
#include "platform/ShortDate.h"
#include "platform/TempFile.h"
#include "platform/Text.h"
#include "platform/TextFileEncoding.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

TEST(SplitLines, LineEndsNulAndFinalBreak) {
  const struct {
    std::string text;
    LineList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\r", {"", ""}},  // LF then a lone CR: two line ends
      {std::string("ab\0cd\r\nef", 9), {"ab"}},
      {"tab\there  \r\n", {"tab\there  "}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(NormalizeLineEnds("a\rb\nc\r\nd\r"), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(EscapeControlCharacters, EveryControlAndNothingElse) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"plain name.zip", "plain name.zip"},
      {"a\\b \"c\" ~", "a\\b \"c\" ~"},  // a backslash is no control character
      {std::string("\0\x01\t\n\r\x1B\x1F", 7), "\\x00\\x01\\x09\\x0A\\x0D\\x1B\\x1F"},
      {"o/a\x01\x1B[31mred_Full-nl.zip", "o/a\\x01\\x1B[31mred_Full-nl.zip"},
      {"del\x7F", "del\\x7F"},
      // C1 controls in UTF-8: U+0080, U+0098, U+009B (a one-byte CSI), U+009F.
      {"\xC2\x80\xC2\x98\xC2\x9B\xC2\x9F", "\\xC2\\x80\\xC2\\x98\\xC2\\x9B\\xC2\\x9F"},
      // The letters around them stay: U+00A0, U+00E9, Cyrillic, a lone C2 at the end.
      {"\xC2\xA0\xC3\xA9\xD0\x9F\xD1\x80\xC2", "\xC2\xA0\xC3\xA9\xD0\x9F\xD1\x80\xC2"},
      // Bytes 0x80..0x9F outside any UTF-8 sequence are C1 controls of an
      // 8-bit page; the other bytes of a broken sequence stay.
      {"\x9B lone", "\\x9B lone"},
      {"a\x80\x9F\xA0\xFF", "a\\x80\\x9F\xA0\xFF"},
      {"\xD0\x9B\x9B", "\xD0\x9B\\x9B"},                         // "Л" and a lone 9B
      {"\xE2\x9B", "\xE2\\x9B"},                                 // a sequence cut short: its 9B is lone
      {"\xE2\x82\x9B", "\xE2\x82\x9B"},                          // U+209B, a letter
      {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},  // Cyrillic stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeControlCharacters(c.text), c.shown) << c.shown;
    // Shown once, shown for good: a second pass changes nothing.
    EXPECT_EQ(EscapeControlCharacters(c.shown), c.shown);
  }
}

TEST(CodePage, EveryByteSurvivesBothWays) {
  for (CodePage page : {CodePage::Cp1251, CodePage::Cp866, CodePage::Cp437}) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::u16string decoded = DecodeBytes(page, all);
    ASSERT_EQ(decoded.size(), 256u);
    EXPECT_EQ(EncodeUtf16(page, decoded), all);
  }
}

// CP437 as Python's codec reads it (tests/data/cp437.txt), for the printable
// bytes; the control bytes and 0x7F show as the DOS screen draws them, the
// same pictures as on the CP866 page, and Latin text keeps its letters.
TEST(CodePage, Cp437AgainstPythonCodec) {
  std::ifstream in(VARNOCK_TEST_DATA "/cp437.txt");
  ASSERT_TRUE(in) << "tests/data/cp437.txt";
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    unsigned int byte = 0, unicode = 0;
    std::istringstream(line) >> std::hex >> byte >> unicode;
    if (byte < 0x20 || byte == 0x7F) continue;
    EXPECT_EQ(ByteToUnicode(CodePage::Cp437, static_cast<unsigned char>(byte)), unicode) << line;
    EXPECT_EQ(static_cast<unsigned char>(UnicodeToByte(CodePage::Cp437, static_cast<char16_t>(unicode), '\x7F')), byte)
        << line;
    ++checked;
  }
  EXPECT_EQ(checked, 0x7F - 0x20 + 0x80);
  for (unsigned int byte = 1; byte < 0x80; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(ScreenGlyph(CodePage::Cp437, b), ScreenGlyph(CodePage::Cp866, b)) << byte;
    if (ScreenGlyph(CodePage::Cp437, b) != 0) {
      EXPECT_EQ(ScreenGlyphByte(CodePage::Cp437, ScreenGlyph(CodePage::Cp437, b)), b);
    }
  }
  EXPECT_EQ(ScreenGlyph(CodePage::Cp437, 0x01), u'\u263A');
  EXPECT_EQ(ScreenGlyph(CodePage::Cp437, 0x7F), u'\u2302');
  // Café, Straße, 2², ½ « » and a box corner; Cyrillic and CJK are not there.
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp437,
                           "Caf\xC3\xA9 Stra\xC3\x9F"
                           "e 2\xC2\xB2 \xC2\xBD\xC2\xAB\xC2\xBB\xE2\x95\x94",
                           '\x7F'),
            "Caf\x82 Stra\xE1"
            "e 2\xFD \xAB\xAE\xAF\xC9");
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp437, "\xD0\x96|\xE6\x97\xA5|\xF0\x9F\x98\x80", '\x7F'), "\x7F|\x7F|\x7F");
  EXPECT_EQ(CodePageToUtf8(CodePage::Cp437, "\x82\xFE"), "\xC3\xA9\xE2\x96\xA0");
}

TEST(CodePage, KnownCharacters) {
  EXPECT_EQ(ByteToUnicode(CodePage::Cp1251, 0xC0), u'\u0410');  // А
  EXPECT_EQ(ByteToUnicode(CodePage::Cp1251, 0xA8), u'\u0401');  // Ё
  EXPECT_EQ(ByteToUnicode(CodePage::Cp1251, 0x88), u'\u20AC');  // euro
  EXPECT_EQ(ByteToUnicode(CodePage::Cp1251, 0x98), u'\u0098');  // unassigned, kept
  EXPECT_EQ(ByteToUnicode(CodePage::Cp866, 0x80), u'\u0410');
  EXPECT_EQ(ByteToUnicode(CodePage::Cp866, 0xB0), u'\u2591');  // light shade
  EXPECT_EQ(ByteToUnicode(CodePage::Cp866, 0xCD), u'\u2550');  // double horizontal
  EXPECT_EQ(ByteToUnicode(CodePage::Cp866, 0xFF), u'\u00A0');
  EXPECT_EQ(EncodeUtf16(CodePage::Cp1251, u"A\u2550\U0001F600"), "A??");
  EXPECT_EQ(EncodeUtf16(CodePage::Cp866, u"\u2550\u0451"), "\xCD\xF1");
}

// Files as editors save them: the mark names the encoding and is skipped;
// every Windows-1251 byte survives the way there and back, and what the
// page lacks or what is malformed reads as one '?' per character.
TEST(TextFileEncoding, MarksAndCharacters) {
  const struct {
    const char* name;
    std::string file;
    TextFileEncoding encoding;
    std::string text;
  } cases[] = {
      {"no mark", "a\xC0\r\n", TextFileEncoding::Ansi, "a\xC0\r\n"},
      {"half a UTF-8 mark",
       "\xEF\xBB"
       "a",
       TextFileEncoding::Ansi,
       "\xEF\xBB"
       "a"},
      {"UTF-8",
       "\xEF\xBB\xBF"
       "a\xD0\x90\xE2\x82\xAC\r\n",
       TextFileEncoding::Utf8, "a\xC0\x88\r\n"},
      {"UTF-8 outside the page", "\xEF\xBB\xBF\xE6\x97\xA5\xF0\x9F\x98\x80|", TextFileEncoding::Utf8, "??|"},
      {"UTF-8 malformed", "\xEF\xBB\xBF\xC0\xAF\xD0|\xFF", TextFileEncoding::Utf8, "???|?"},
      {"UTF-16LE",
       std::string("\xFF\xFE"
                   "a\0\x10\x04\r\0\n\0",
                   10),
       TextFileEncoding::Utf16Le, "a\xC0\r\n"},
      {"UTF-16LE pair and lone halves", std::string("\xFF\xFE\x3D\xD8\x00\xDE\x00\xDC|\0\x3D\xD8", 12),
       TextFileEncoding::Utf16Le, "??|?"},
      {"UTF-16LE odd last byte",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       TextFileEncoding::Utf16Le, "a?"},
      {"UTF-16LE a unit that is no line end", std::string("\xFF\xFE\x0D\x01\x0A\x04", 6), TextFileEncoding::Utf16Le,
       "?\x8C"},
      {"UTF-16BE", std::string("\xFE\xFF\0a\x04\x10\0\r\0\n", 10), TextFileEncoding::Utf16Be, "a\xC0\r\n"},
      {"UTF-16BE odd last byte", std::string("\xFE\xFF\0a\0", 5), TextFileEncoding::Utf16Be, "a?"},
      {"UTF-16BE a unit that is no line end", std::string("\xFE\xFF\x01\x0D\x04\x0A", 6), TextFileEncoding::Utf16Be,
       "?\x8C"},
  };
  for (const auto& c : cases) {
    const DecodedTextFile decoded = DecodeTextFile(c.file);
    EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
    EXPECT_EQ(decoded.text, c.text) << c.name;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (TextFileEncoding encoding :
       {TextFileEncoding::Ansi, TextFileEncoding::Utf8, TextFileEncoding::Utf16Le, TextFileEncoding::Utf16Be}) {
    const std::string file = EncodeTextFile(encoding, all);
    EXPECT_EQ(file.substr(0, ByteOrderMark(encoding).size()), ByteOrderMark(encoding));
    const DecodedTextFile back = DecodeTextFile(file);
    EXPECT_EQ(back.encoding, encoding);
    EXPECT_EQ(back.text, all);
  }
  EXPECT_EQ(EncodeTextFile(TextFileEncoding::Utf8, "\xC0\x88"), "\xEF\xBB\xBF\xD0\x90\xE2\x82\xAC");
  EXPECT_EQ(EncodeTextFile(TextFileEncoding::Utf16Le, "a\xC0"), std::string("\xFF\xFE"
                                                                            "a\0\x10\x04",
                                                                            6));
}

TEST(CodePage, FileNamesFromUtf8) {
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp866, "readme.txt", '_'), "readme.txt");
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp866, "\xD0\x9F\xD1\x80\xD0\xB8.nfo", '_'), "\x8F\xE0\xA8.nfo");  // При
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp866,
                           "a\xE2\x82\xAC"
                           "b",
                           '_'),
            "a_b");  // euro: not in CP866
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp866,
                           "a\xFF\xC3"
                           "b",
                           '_'),
            "a__b");                                                  // not UTF-8
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp866, "\xC0\x80", '_'), "__");  // overlong
  EXPECT_EQ(CodePageToUtf8(CodePage::Cp866, "\xC9\xCD"), "\xE2\x95\x94\xE2\x95\x90");
}

TEST(ShortDate, FormatAndParse) {
  const ShortDateFormat us("%m/%d/%y");  // a two-digit year is widened
  EXPECT_EQ(us.Pattern(), "%m/%d/%Y");
  EXPECT_EQ(us.Format({2007, 3, 5}), "03/05/2007");
  EXPECT_EQ(us.Parse("03/05/2007"), (Date{2007, 3, 5}));
  EXPECT_EQ(us.Parse(" 3/5/2007 "), (Date{2007, 3, 5}));
  const ShortDateFormat de("%d.%m.%Y");
  EXPECT_EQ(de.Format({2026, 12, 1}), "01.12.2026");
  EXPECT_EQ(de.Parse("01.12.2026"), (Date{2026, 12, 1}));
  for (const char* bad : {"", "03/05/2007", "31.02.2026", "1.1", "01.01.2026x", "aa.bb.cccc"})
    EXPECT_FALSE(de.Parse(bad).has_value()) << bad;
  EXPECT_EQ(ParseDateOrToday(de, "nonsense"), Today());
  EXPECT_EQ(ShortDateFormat("%F").Format({2024, 2, 29}), "2024-02-29");
  EXPECT_TRUE(IsValidDate({2024, 2, 29}));
  EXPECT_FALSE(IsValidDate({2023, 2, 29}));
}

// The pictures Windows locales give for their short dates, and the quoting,
// weekdays and eras that a short date may hold.
TEST(ShortDate, PatternFromLocalePicture) {
  const struct {
    const char* picture;
    const char* pattern;
  } cases[] = {
      {"M/d/yyyy", "%m/%d/%Y"},
      {"dd.MM.yyyy", "%d.%m.%Y"},
      {"dd.MM.yy", "%d.%m.%Y"},
      {"yyyy/MM/dd", "%Y/%m/%d"},
      {"d-MMM-yy", "%d-%b-%Y"},
      {"d MMMM yyyy", "%d %B %Y"},
      {"yyyy'\xE5\xB9\xB4'M'\xE6\x9C\x88'd'\xE6\x97\xA5'", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5"},
      {"dd 'de' MMMM", "%d de %B"},
      {"'o''clock' d", "o'clock %d"},
      {"''d''", "'%d'"},
      {"'100%' d", "100%% %d"},
      {"ddd, dd.MM.yyyy", "%d.%m.%Y"},
      {"gg yyyy/M/d", "%Y/%m/%d"},
      {"dddd", ""},
      {"", ""},
      {"'unclosed", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StrftimeFromLocalePicture(c.picture), c.pattern) << c.picture;
  // What comes out reads back what it writes.
  const ShortDateFormat format(StrftimeFromLocalePicture("d.M.yyyy"));
  EXPECT_EQ(format.Format({2026, 3, 5}), "05.03.2026");
  EXPECT_EQ(format.Parse("5.3.2026"), (Date{2026, 3, 5}));
}

TEST(Paths, SettingsFileAndExecutableFolder) {
  EXPECT_EQ(SettingsPathFor("/opt/varnock/varnock"), "/opt/varnock/varnock.ini");
  EXPECT_EQ(SettingsPathFor("/opt/v.1/varnock"), "/opt/v.1/varnock.ini");
  EXPECT_EQ(SettingsPathFor("/opt/varnock/Varnock.exe"), "/opt/varnock/Varnock.ini");
  // What '\\' is differs: PlatformPosixTest, PlatformWin32Test.
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(1, folder.back()), test::kSeparator);
  EXPECT_TRUE(FolderExists(folder));
}

TEST(TempFile, IsPrivateAndGoesAway) {
  test::TempDir dir;
  std::string path;
  {
    TempFile temp("FC", dir.Path());
    path = temp.Path();
    EXPECT_EQ(path.rfind(dir.Path() + "FC", 0), 0u);
    temp.Handle().WriteAll("data");
    EXPECT_TRUE(FileExists(path));
  }
  EXPECT_FALSE(FileExists(path));
  EXPECT_THROW(TempFile("FC", dir.File("missing-folder")), FileError);
}

// A file its owner may not write is refused, on every system (the mode's
// write bits on POSIX, the read-only attribute on Windows), and kept whole.
TEST(WriteFileAtomically, ReadOnlyFilesAreRefusedAndKeptWhole) {
  test::TempDir dir;
  dir.Write("locked", "old");
  test::MakeReadOnly(dir.File("locked"));
  const std::string refused =
      "Cannot create file \"" + dir.File("locked") + "\". " + SystemReason(Fault::kAccessDenied);
  try {
    WriteFileAtomically(dir.File("locked"), "new");
    ADD_FAILURE() << "replaced";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), refused);
  }
  try {
    Replacement::Open(dir.File("locked"));
    ADD_FAILURE() << "opened for replacing";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), refused);
  }
  EXPECT_EQ(dir.Read("locked"), "old");
  EXPECT_EQ(dir.EntryCount(), 1u) << "no temporary file left";
  test::MakeWritable(dir.File("locked"));
  WriteFileAtomically(dir.File("locked"), "new");
  EXPECT_EQ(dir.Read("locked"), "new");
}

TEST(ReadWholeFile, RefusesMissingFoldersAndHugeFiles) {
  test::TempDir dir;
  dir.Write("small", "12345");
  EXPECT_EQ(ReadWholeFile(dir.File("small")), "12345");
  try {
    ReadWholeFile(dir.File("nope"));
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + dir.File("nope") + "\". " + SystemReason(Fault::kNotFound));
  }
  EXPECT_THROW(ReadWholeFile(dir.Path()), FileError);
  try {
    ReadWholeFile(dir.File("small"), 4);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos);
  }
}

}  // namespace
}  // namespace varnock
