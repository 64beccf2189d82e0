// Column primitives, ReplaceAllText, the code page table and memo lines.
#include <gtest/gtest.h>

#include "render/Render.h"

namespace varnock {
namespace {

// Columns are 1-based: column 2 with count 3 removes "bcd". A count past the end removes up to the
// end. A column past the length, a column of zero or below, or a count of zero or below leaves the
// line unchanged.
TEST(Primitives, RemoveAtClampsAtTheEdges) {
  const struct {
    std::string line;
    long column, count;
    std::string expected;
  } cases[] = {
      {"abcdef", 2, 3, "aef"},    {"abcdef", 5, 10, "abcd"},   {"abcdef", 6, 1, "abcde"},
      {"abcdef", 7, 1, "abcdef"}, {"abcdef", 0, 2, "abcdef"},  {"abcdef", -3, 2, "abcdef"},
      {"abcdef", 2, 0, "abcdef"}, {"abcdef", 2, -1, "abcdef"}, {"", 1, 1, ""},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    RemoveAt(line, c.column, c.count);
    EXPECT_EQ(line, c.expected) << c.column << "," << c.count;
  }
}

// Columns are 1-based: column 1 inserts before the first character. Any column past the length
// appends, and zero or negative columns insert at the front.
TEST(Primitives, InsertAtClampsTheColumn) {
  const struct {
    std::string line;
    long column;
    std::string value, expected;
  } cases[] = {
      {"abc", 1, "XY", "XYabc"}, {"abc", 2, "XY", "aXYbc"},  {"abc", 4, "XY", "abcXY"}, {"abc", 9, "XY", "abcXY"},
      {"abc", 0, "XY", "XYabc"}, {"abc", -5, "XY", "XYabc"}, {"abc", 2, "", "abc"},     {"", 3, "XY", "XY"},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    InsertAt(line, c.column, c.value);
    EXPECT_EQ(line, c.expected) << c.column;
  }
}

// Scanning resumes after each match, so "aaa" becomes "ba" and "{{#}#}" keeps the "{#}" formed by
// the join. An empty search string returns the text unchanged.
TEST(Primitives, ReplaceAllTextLeftToRightWithoutRescanning) {
  const struct {
    std::string text, search, replacement, expected;
  } cases[] = {
      {"a{#}b{#}", "{#}", "\r\n", "a\r\nb\r\n"},
      {"aaaa", "aa", "b", "bb"},  // no overlap
      {"aaa", "aa", "b", "ba"},
      {"ab", "a", "aa", "aab"},      // inserted text is not searched again
      {"{{#}#}", "{#}", "", "{#}"},  // the join is not searched again either
      {"abc", "", "x", "abc"},
      {"", "a", "x", ""},
      {"xyz", "q", "r", "xyz"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAllText(c.text, c.search, c.replacement), c.expected) << c.text;
}

TEST(Recode, Cp1251ToCp866Table) {
  const struct {
    unsigned char from, to;
  } cases[] = {
      {'A', 'A'},   {0x00, 0x00}, {0x7F, 0x7F}, {0xC0, 0x80}, {0xDF, 0x9F}, {0xE0, 0xA0}, {0xEF, 0xAF}, {0xF0, 0xE0},
      {0xFF, 0xEF}, {0xA8, 0xF0}, {0xB8, 0xF1}, {0xAA, 0xF2}, {0xBA, 0xF3}, {0xAF, 0xF4}, {0xBF, 0xF5}, {0xA1, 0xF6},
      {0xA2, 0xF7}, {0xB0, 0xF8}, {0x95, 0xF9}, {0xB7, 0xFA}, {0xB9, 0xFC}, {0xA4, 0xFD}, {0xB2, 0x7F}, {0xB3, 0x7F},
      {0xA0, 0x7F}, {0x96, 0x7F}, {0x97, 0x7F}, {0x88, 0x7F}, {0x99, 0x7F}, {0x80, 0x7F}, {0xBE, 0x7F},
  };
  // Bytes up to 0x7F are unchanged, and bytes the table has no target for, such as 0xA0 and 0xB2,
  // all map to 0x7F.
  for (const auto& c : cases) EXPECT_EQ(Cp1251ToCp866[c.from], c.to) << int(c.from);
  // No value ever turns into box drawing or the bytes CP866 reserves.
  for (int b = 0; b < 256; ++b) {
    // Every possible byte is checked, not just the listed cases.
    const unsigned char out = Cp1251ToCp866[b];
    EXPECT_FALSE((out >= 0xB0 && out <= 0xDF) || out == 0xFB || out == 0xFE || out == 0xFF) << b;
  }
  EXPECT_EQ(RecodeChars("", Cp1251ToCp866), "");
  // Recoding maps one byte to one byte, so the length stays the same.
  EXPECT_EQ(RecodeChars("Hi \xCF\xF0\xE8\xE2\xE5\xF2", Cp1251ToCp866), "Hi \x8F\xE0\xA8\xA2\xA5\xE2");
  // Not idempotent: each value must be converted exactly once.
  EXPECT_EQ(RecodeChars(RecodeChars("\xE0", Cp1251ToCp866), Cp1251ToCp866), "\x7F");
}

// Text is cut at 77 columns. A final CR LF adds no empty last line, but a blank line before it is
// kept. With wrapping off, a long line stays whole.
TEST(MemoLines, WrapAtSeventySevenColumns) {
  // 70 letters, a space and five letters make 76 bytes; the following space brings the piece to
  // exactly 77.
  const std::string words77 = std::string(70, 'a') + " bbbbb";  // 76 bytes
  const struct {
    std::string text;
    bool wraps;
    LineList expected;
  } cases[] = {
      {"", true, {}},
      {"one\r\ntwo\r\n", true, {"one", "two"}},
      {"one\r\n\r\n", true, {"one", ""}},
      {std::string(77, 'x'), true, {std::string(77, 'x')}},
      {std::string(78, 'x'), true, {std::string(77, 'x'), "x"}},
      {std::string(160, 'x'), true, {std::string(77, 'x'), std::string(77, 'x'), std::string(6, 'x')}},
      {std::string(78, 'x'), false, {std::string(78, 'x')}},
      // Cut after the last space that keeps the piece, space included, within 77.
      {std::string(76, 'a') + " b", true, {std::string(76, 'a') + " ", "b"}},
      // A run of blanks stays whole on its piece; what passes the width hangs
      // there and is not part of the line.
      {std::string(77, 'a') + " b", true, {std::string(77, 'a'), "b"}},
      {std::string(76, 'a') + "  b", true, {std::string(76, 'a') + " ", "b"}},
      {std::string(70, 'a') + " \t  \t   b", true, {std::string(70, 'a') + " \t  \t  ", "b"}},
      {"   " + std::string(80, 'x'), true, {"   " + std::string(74, 'x'), std::string(6, 'x')}},
      {std::string(78, 'x') + "   ", true, {std::string(77, 'x'), "x   "}},
      {std::string(77, 'x') + "   ", true, {std::string(77, 'x')}},
      {"aa " + std::string(80, 'c'), true, {"aa ", std::string(77, 'c'), "ccc"}},
      {words77 + " next words", true, {words77 + " ", "next words"}},
  };
  for (const auto& c : cases) EXPECT_EQ(MemoLines(c.text, c.wraps), c.expected) << c.text;
}

}  // namespace
}  // namespace varnock
