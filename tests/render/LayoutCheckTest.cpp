// Layout notes: when NFO and DIZ text is too wide or too long for its
// viewers, and the exact wording of the note.
#include <gtest/gtest.h>

#include "render/LayoutCheck.h"

namespace varnock {
namespace {

// `count` lines of `width` bytes, with the lines numbered in `wide` (1-based)
// one byte wider than `limit`. Box-drawing bytes make sure columns are
// counted in bytes, not in decoded characters.
LineList Lines(size_t count, size_t width, std::initializer_list<size_t> wide = {}, size_t limit = 80) {
  LineList lines(count, std::string(width, '\xDB'));
  for (size_t number : wide) lines[number - 1] = std::string(limit + 1, '\xC4');
  return lines;
}

TEST(LayoutNote, NamesWhatBreaksTheLayout) {
  const struct {
    const char* name;
    LineList lines;
    TemplateKind kind;
    std::string expected;
  } cases[] = {
      {"no text", {}, TemplateKind::Nfo, ""},
      {"NFO exactly 80 columns", Lines(300, 80), TemplateKind::Nfo, ""},
      {"NFO three wide lines", Lines(50, 79, {12, 40, 41}), TemplateKind::Nfo,
       "NFO: 3 lines wider than 80 columns (lines 12, 40, 41)"},
      {"NFO one wide line", Lines(5, 10, {5}), TemplateKind::Nfo, "NFO: 1 line wider than 80 columns (line 5)"},
      {"NFO more wide lines than are listed", Lines(20, 81), TemplateKind::Nfo,
       "NFO: 20 lines wider than 80 columns (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...)"},
      {"NFO exactly as many as are listed", Lines(10, 200), TemplateKind::Nfo,
       "NFO: 10 lines wider than 80 columns (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"},
      {"DIZ 10 lines of 45 columns", Lines(10, 45), TemplateKind::Diz, ""},
      {"DIZ too long and too wide", Lines(12, 45, {3, 4}, 45), TemplateKind::Diz,
       "DIZ: 12 lines (10 expected); 2 lines wider than 45 columns (lines 3, 4)"},
      {"DIZ too long only", Lines(11, 1), TemplateKind::Diz, "DIZ: 11 lines (10 expected)"},
      {"DIZ one wide line", Lines(3, 0, {2}, 45), TemplateKind::Diz, "DIZ: 1 line wider than 45 columns (line 2)"},
      {"DIZ limits do not apply to an NFO", Lines(12, 80), TemplateKind::Nfo, ""},
      {"DIZ wide throughout", Lines(14, 46), TemplateKind::Diz,
       "DIZ: 14 lines (10 expected); 14 lines wider than 45 columns (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayoutNote(c.lines, c.kind), c.expected);
  }
}

// A value that runs past the end of its template line widens exactly the
// lines that hold its placeholder; the rendered lines are what is checked.
TEST(LayoutNote, CountsTheLinesARenderedValueWidens) {
  const std::string frame(78, '\xCD');
  const std::string teamLine = std::string(70, ' ') + "{T}";
  const LineList nfoTemplate = {frame, teamLine, frame, frame, teamLine, frame, teamLine, frame};
  TReleaseInfo record;
  record.dtReleaseDate = {2007, 3, 5};
  const ShortDateFormat dates("%m/%d/%Y");

  record.cbTeamName = std::string(10, 'T');  // 70 + 10 = 80 columns: still fits
  EXPECT_EQ(
      LayoutNote(RenderTemplate(nfoTemplate, TemplateKind::Nfo, record, Charset::Cp866, dates), TemplateKind::Nfo), "");
  record.cbTeamName = "\xC0" + std::string(10, 'T');  // one Cyrillic byte more
  EXPECT_EQ(
      LayoutNote(RenderTemplate(nfoTemplate, TemplateKind::Nfo, record, Charset::Cp866, dates), TemplateKind::Nfo),
      "NFO: 3 lines wider than 80 columns (lines 2, 5, 7)");
}

}  // namespace
}  // namespace varnock
