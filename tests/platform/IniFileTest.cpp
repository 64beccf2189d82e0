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
    test::TempDir dir;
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
  test::TempDir dir;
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
  // A default comes back as the system gives it: one pair of quotes and
  // the spaces at its end taken off, as for a missing key so for one
  // without "=".
  const struct {
    const char* def;
    const char* expected;
  } defaults[] = {{"\"quoted\"", "quoted"}, {"'single'", "single"}, {"\"", "\""}, {"\"a'", "\"a'"},
                  {"\"x\"  ", "x"},         {"  lead", "  lead"},   {"\"\"", ""}, {"tab\t", "tab\t"}};
  dir.Write("bare.ini", "[S]\r\nbare\r\n");
  const IniFile bare(dir.File("bare.ini"));
  for (const auto& d : defaults) {
    EXPECT_EQ(ini.ReadString("Nope", "Plain", d.def), d.expected) << d.def;
    EXPECT_EQ(bare.ReadString("S", "bare", d.def), d.expected) << d.def;
  }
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
  test::TempDir dir;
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
  test::TempDir dir;
  dir.Write("c.ini", "; keep me\n[One]\nA=1\nb = 2\n\n[Two]\r\nC=3");
  IniFile ini(dir.File("c.ini"));
  ini.WriteString("one", "B", "two");    // replaced in place in the file's spelling, other lines stay
  ini.WriteString("One", "New", "n");    // added after the section's last line, before the blank
  ini.WriteString("Two", "D", "4");      // a last line without a line end gets one
  ini.WriteString("Three", "E", " 5 ");  // a new section at the end
  EXPECT_EQ(dir.Read("c.ini"),
            "; keep me\n[One]\nA=1\nb=two\r\nNew=n\r\n\n[Two]\r\nC=3\r\nD=4\r\n\r\n[Three]\r\nE= 5 \r\n");
  EXPECT_EQ(IniFile(dir.File("c.ini")).ReadString("Three", "E", ""), "5");

  IniFile fresh(dir.File("new.ini"));
  fresh.WriteInteger("Position", "Top", -3);
  fresh.WriteBool("Options", "Flag", true);
  fresh.WriteString("Options", "Text", "line1\r\nline2");
  EXPECT_EQ(dir.Read("new.ini"), "[Position]\r\nTop=-3\r\n\r\n[Options]\r\nFlag=1\r\nText=line1  line2\r\n");
}

// Which lines open a section, which are keys and how a value ends, as the
// profile functions read them. "<default>" is what a read gives when it
// finds no key.
struct ReadRule {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  const char* expected;
};

void PrintTo(const ReadRule& rule, std::ostream* out) { *out << rule.name; }

class IniReadRule : public ::testing::TestWithParam<ReadRule> {};

TEST_P(IniReadRule, ReadsAsTheProfileFunctionsDo) {
  const ReadRule& rule = GetParam();
  test::TempDir dir;
  dir.Write("r.ini", rule.file);
  EXPECT_EQ(IniFile(dir.File("r.ini")).ReadString(rule.section, rule.key, "<default>"), rule.expected);
}

const ReadRule kReadRules[] = {
    {"SemicolonLineIsAKey", "[S]\r\n;k=", "S", ";k", ""},
    {"NameRunsToTheLastBracket", "[a]b]\r\nk=", "a]b", "k", ""},
    {"SecondBracketBelongsToTheName", "[a]]\r\nk=", "a", "k", "<default>"},
    {"NoClosingBracketOpensNoSection", "[S\r\nk=", "S", "k", "<default>"},
    {"NoClosingBracketAtTheTop", "[S\r\nk=", "", "k", ""},
    {"NoClosingBracketAfterASectionLeavesItOpen", "[T]\r\nj=1\r\n[S\r\nk=2", "T", "k", "2"},
    {"EmptyNameIsNeverFound", "[]\r\nk=", "", "k", "<default>"},
    {"KeyBeforeAnySection", "k=\r\n[S]\r\nj=1", "", "k", ""},
    {"KeyBeforeAnySectionIsNotInTheFirst", "k=1\r\n[S]\r\nj=1", "S", "k", "<default>"},
    {"FormFeedTrimmed", "[S]\r\nk=\x0C", "S", "k", ""},
    {"VerticalTabTrimmed", "[S]\r\nk=\x0B", "S", "k", ""},
    {"EndOfFileMarkTrimmed", "[S]\r\nk=\x1A", "S", "k", ""},
    {"BlanksAroundNamesTrimmedAlike", "\x0C[S]\x1A\r\n\x0Bk\x0C=\x1A v \x0B", "S", "k", "v"},
    {"NulEndsTheValue", std::string("[S]\r\nk=v\0tail", 13), "S", "k", "v"},
    {"NulBeforeTheClosingQuote", std::string("[S]\r\nk=\"v\0\"", 11), "S", "k", "\"v"},
    {"KeyWithoutValueHidesALaterOne", "[S]\r\nk\r\nk=v", "S", "k", "<default>"},
    {"NulInASectionNameEndsIt", std::string("[S\0x]\r\nk=v", 10), "S", "k", "v"},
    {"NulInAKeyNameEndsIt", std::string("[S]\r\nk\0ey=v", 11), "S", "k", "v"},
    {"BlanksBeforeTheNulStayInTheName", std::string("[S \0x]\r\nk=v", 11), "S", "k", "<default>"},
};

INSTANTIATE_TEST_SUITE_P(Table, IniReadRule, ::testing::ValuesIn(kReadRules),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A write finds its key by the same rules as a read, keeps the file's
// spelling of a key it replaces, and gives a section whose only header
// cannot be read a proper one; every other line stays byte for byte.
TEST(IniWrite, FindsItsPlaceByTheReadRules) {
  const struct {
    std::string start;
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"[S]\r\nKey=v\r\nOther=1\n", "s", "KEY", "[S]\r\nKey=w\r\nOther=1\n"},
      {"[S]\r\n  Key \t= v\r\n", "S", "key", "[S]\r\nKey=w\r\n"},
      {"[S]\r\n;k=v\r\n", "S", ";K", "[S]\r\n;k=w\r\n"},
      {"[S]\r\nk\r\n", "S", "k", "[S]\r\nk=w\r\n"},
      {"[a]b]\r\nk=v\r\n", "a]b", "k", "[a]b]\r\nk=w\r\n"},
      {"[S\r\nk=v\r\n", "S", "k", "[S\r\nk=v\r\n\r\n[S]\r\nk=w\r\n"},
      {"[S]]\r\nk=v", "S", "k", "[S]]\r\nk=v\r\n\r\n[S]\r\nk=w\r\n"},
      {"[]\r\nk=v\r\n", "", "k", "k=w\r\n[]\r\nk=v\r\n"},
      {"; top\r\nj=1\r\n\r\n[S]\r\nk=v\r\n", "", "k", "; top\r\nj=1\r\nk=w\r\n\r\n[S]\r\nk=v\r\n"},
      {"[S]\r\nk=v\r\n", "S]", "k", "[S]\r\nk=v\r\n\r\n[S]]\r\nk=w\r\n"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.Write("w.ini", c.start);
    IniFile ini(dir.File("w.ini"));
    ini.WriteString(c.section, c.key, "w");
    EXPECT_EQ(dir.Read("w.ini"), c.expected) << c.start;
    EXPECT_EQ(IniFile(dir.File("w.ini")).ReadString(c.section, c.key, "<default>"), "w") << c.start;
  }
}

// Names asked for end at their first NUL, as in the system's calls, and
// a name in the file that holds one matches up to it: a write finds the
// line a read finds, keeps its bytes before "=", and writes new names only
// up to the NUL.
TEST(IniWrite, NamesEndAtANul) {
  using std::string_view_literals::operator""sv;
  test::TempDir dir;
  dir.Write("n.ini", std::string("[S\0x]\r\nk\0y=1\r\n"sv));
  IniFile ini(dir.File("n.ini"));
  EXPECT_EQ(ini.ReadString("S\0z"sv, "k\0w"sv, "<none>"), "1");
  ini.WriteString("S\0z"sv, "k\0w"sv, "2");
  EXPECT_EQ(dir.Read("n.ini"), "[S\0x]\r\nk\0y=2\r\n"sv);
  ini.WriteString("T\0z"sv, " j\0w"sv, "3");
  EXPECT_EQ(dir.Read("n.ini"), "[S\0x]\r\nk\0y=2\r\n\r\n[T]\r\nj=3\r\n"sv);
  EXPECT_EQ(IniFile(dir.File("n.ini")).ReadString("T\0q"sv, "j"sv, "<none>"), "3");
}

// UTF-16 bytes of `text` in either byte order.
std::string Utf16Bytes(std::u16string_view text, bool big) {
  std::string bytes;
  for (const char16_t unit : text) {
    const auto low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += big ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// A file that starts with a byte-order mark is read through it, in its own
// encoding, as Windows-1251 ('?' for what that page lacks); a write puts
// the changed line in the same encoding and leaves every other line's bytes.
TEST(IniEncoding, ByteOrderMarks) {
  // The same lines in each encoding: "Name=Проект", a value with a CJK
  // character and one outside the BMP, and one more key to replace.
  const std::string utf8 =
      "[Release Information]\r\nName=\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\r\n"
      "Wide=a\xE6\x97\xA5"
      "b\xF0\x9F\x98\x80"
      "c\r\nKey=old\r\n";
  const std::u16string utf16 =
      u"[Release Information]\r\nName=\u041F\u0440\u043E\u0435\u043A\u0442\r\nWide=a\u65E5b\U0001F600c\r\n";
  const std::string utf8Changed =
      "[Release Information]\r\nName=\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\r\n"
      "Wide=a\xE6\x97\xA5"
      "b\xF0\x9F\x98\x80"
      "c\r\nKey=\xD0\xAF\r\nAdded=\xE2\x82\xAC\r\n";
  const std::u16string changed = u"Key=\u042F\r\nAdded=\u20AC\r\n";
  const struct {
    const char* name;
    std::string bom;
    std::string body;
    std::string changed;
  } files[] = {
      {"UTF-8", "\xEF\xBB\xBF", utf8, utf8Changed},
      {"UTF-16LE", "\xFF\xFE", Utf16Bytes(utf16 + u"Key=old\r\n", false), Utf16Bytes(utf16 + changed, false)},
      {"UTF-16BE", "\xFE\xFF", Utf16Bytes(utf16 + u"Key=old\r\n", true), Utf16Bytes(utf16 + changed, true)},
  };
  for (const auto& f : files) {
    test::TempDir dir;
    dir.Write("b.ini", f.bom + f.body);
    IniFile ini(dir.File("b.ini"));
    EXPECT_TRUE(ini.HasSection("Release Information")) << f.name;
    EXPECT_EQ(ini.ReadString("Release Information", "Name", ""), "\xCF\xF0\xEE\xE5\xEA\xF2") << f.name;
    EXPECT_EQ(ini.ReadString("Release Information", "Wide", ""), "a?b?c") << f.name;
    ini.WriteString("Release Information", "Key", "\xDF");    // Я
    ini.WriteString("Release Information", "Added", "\x88");  // the euro sign
    EXPECT_EQ(dir.Read("b.ini"), f.bom + f.changed) << f.name;
    EXPECT_EQ(IniFile(dir.File("b.ini")).ReadString("Release Information", "Key", ""), "\xDF") << f.name;
  }
}

// A key that starts with the bytes of a mark, written before any section
// of a file without one, stays a key: the file is not read as UTF-8 or
// UTF-16 afterwards, and every other key keeps its value.
TEST(IniEncoding, AKeyHoldingAMarkNeverBecomesTheFilesMark) {
  const char* const keys[] = {"\xEF\xBB\xBFk", "\xFF\xFEk", "\xFF\xFE", "\xEF\xBB\xBF", "\xFE\xFFk", "\xFE\xFF"};
  const char* const starts[] = {"", "[S]\r\nName=\xCF\xF0\xEE\xE5\xEA\xF2\r\n", "\r\n\r\n[S]\r\nName=\xCF\r\n"};
  for (const char* key : keys) {
    for (const char* start : starts) {
      SCOPED_TRACE(::testing::PrintToString(std::string(key)) + " in " + ::testing::PrintToString(std::string(start)));
      test::TempDir dir;
      dir.Write("m.ini", start);
      const std::string name = IniFile(dir.File("m.ini")).ReadString("S", "Name", "<none>");
      IniFile(dir.File("m.ini")).WriteString("", key, "\xDF");
      const IniFile after(dir.File("m.ini"));
      EXPECT_EQ(after.Encoding(), TextFileEncoding::Ansi);
      EXPECT_EQ(after.ReadString("", key, "<none>"), "\xDF");
      EXPECT_EQ(after.ReadString("S", "Name", "<none>"), name);
      // A second write finds the key where the first put it.
      IniFile(dir.File("m.ini")).WriteString("", key, "2");
      EXPECT_EQ(IniFile(dir.File("m.ini")).ReadString("", key, "<none>"), "2");
    }
  }
}

// Every way a write can fail leaves the old file byte for byte, raises the
// one message, and leaves no temporary file in the folder.
TEST(IniWrite, FailuresKeepTheOldFile) {
  const std::string old = "[S]\r\nKey=old\r\nOther=kept\r\n";
  const auto failures = {
      +[](test::FailingFileLayer& l) { l.writeBudget = 0; },
      +[](test::FailingFileLayer& l) { l.writeBudget = 7; },
      +[](test::FailingFileLayer& l) { l.failRename = true; },
      +[](test::FailingFileLayer& l) { l.failSync = true; },
  };
  for (auto arrange : failures) {
    test::TempDir dir;
    dir.Write("s.ini", old);
    test::FailingFileLayer layer;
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
  test::TempDir dir;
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
