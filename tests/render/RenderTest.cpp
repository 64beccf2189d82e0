// The overwrite, centre and block rules, the two tables, and failure.
#include <gtest/gtest.h>

#include <random>

#include "platform/CodePage.h"
#include "render/Render.h"

namespace varnock {
namespace {

const ShortDateFormat kDates("%m/%d/%Y");

// Dots in test texts stand for spaces, as in hand-drawn examples.
std::string D(std::string s) {
  for (char& c : s)
    if (c == '.') c = ' ';
  return s;
}

LineList Nfo(const LineList& tpl, const TReleaseInfo& r, Charset cs = Charset::Cp1251) {
  return RenderTemplate(tpl, TemplateKind::Nfo, r, cs, kDates);
}

TReleaseInfo Record() {
  TReleaseInfo r;
  r.dtReleaseDate = {2007, 3, 5};
  return r;
}

TEST(Overwrite, KeepsTheColumnsToTheRight) {
  const struct {
    std::string line, team, expected;
  } cases[] = {
      {D("Team:.{T}....!"), "XYZZY", D("Team:.XYZZY..!")},
      {D("Team:.{T}....!"), "AB", D("Team:.AB....!")},
      {D("Team:.{T}....!"), "ABC", D("Team:.ABC....!")},
      {D("Team:.{T}"), "LONGER", D("Team:.LONGER")},      // at the end: appended
      {D("{T}....{T}!"), "ABCDE", D("ABCDE..ABCDE!")},    // removed after the first only
      {D("{T}xx{E}...!"), "ABCDEFG", D("ABCDEFG}...!")},  // a following placeholder is eaten
      {D("{T}"), "", D("{T}")},                           // empty: the placeholder stays
      {D("{t}.{T}"), "Q", D("{t}.Q")},                    // lower case is plain text
  };
  for (const auto& c : cases) {
    TReleaseInfo r = Record();
    r.cbTeamName = c.team;
    r.cbProtection = "PROT";
    EXPECT_EQ(Nfo({c.line}, r), LineList{c.expected}) << c.line;
  }
}

TEST(Centre, OnColumnForty) {
  TReleaseInfo r = Record();
  r.edAppName = "Sample";
  const std::string spaces80(80, ' ');
  std::string line = spaces80;
  line.replace(2, 3, "{A}");
  EXPECT_EQ(Nfo({line}, r), LineList{std::string(36, ' ') + "Sample" + std::string(38, ' ')});
  EXPECT_EQ(Nfo({"{A}"}, r), LineList{"   Sample"});  // short line: appended, gap not filled
  r.edAppName = "Odd";                                // middle character in column 40
  EXPECT_EQ(Nfo({spaces80}, r)[0], spaces80);         // no placeholder: nothing happens
  std::string withA = spaces80;
  withA.replace(0, 3, "{A}");
  EXPECT_EQ(Nfo({withA}, r)[0].substr(38, 3), "Odd");
  r.edAppName = std::string(80, 'L');  // 80 or more: in front, nothing removed
  EXPECT_EQ(Nfo({"ab{A}cd"}, r)[0], std::string(80, 'L') + "ab   cd");
  r.edAppName = "X";
  r.edCopyright = "(C) Me";
  r.edURL = "";
  EXPECT_EQ(Nfo({std::string(36, '-') + "{Y}" + std::string(41, '-'), "{U}"}, r),
            (LineList{std::string(36, '-') + "(C) Me" + std::string(38, '-'), "{U}"}));
}

TEST(Block, WorkedExample) {
  TReleaseInfo r = Record();
  r.memDesc = "one\r\nthree";
  EXPECT_EQ(Nfo({D("!.{N}......!"), D("!..........!"), D("+----------+")}, r),
            (LineList{D("!..........!"), D("!.one......!"), D("!.three....!"), D("!..........!"), D("+----------+")}));
}

TEST(Block, EdgeCases) {
  TReleaseInfo r = Record();
  r.memDesc = "x\r\n";  // one line, shorter than the placeholder
  // The copy keeps the rest of the first placeholder and the second one,
  // which expands as a block of its own when the scan reaches it.
  EXPECT_EQ(Nfo({"|{N}{N}|", "|lost|", "end"}, r), (LineList{"|      |", "|xN}   |", "|xN}xN}|", "|xN}   |", "end"}));
  // The next template line is replaced, whatever it held.
  r.memDesc = "v";
  EXPECT_EQ(Nfo({"{N}", "text that is lost", "kept"}, r), (LineList{"   ", "vN}", "   ", "kept"}));
}

TEST(Block, SkippedTextsLeaveThePlaceholder) {
  for (const std::string& text :
       {std::string(), std::string(" "), std::string("\r\nx"), std::string("\tx"), std::string("\x01", 1)}) {
    TReleaseInfo r = Record();
    r.memDesc = text;
    EXPECT_EQ(Nfo({"{N}", "next"}, r), (LineList{"{N}", "next"})) << text.size();
  }
  TReleaseInfo r = Record();
  r.memDesc = "  x";  // a space followed by more is used
  EXPECT_EQ(Nfo({"{N}", "next"}, r), (LineList{"   ", "  x", "   "}));
}

TEST(Block, OnTheLastLineFails) {
  TReleaseInfo r = Record();
  r.memGreets = "hello";
  EXPECT_THROW(Nfo({"top", "{G}"}, r), RenderError);
  r.memGreets = "";
  EXPECT_EQ(Nfo({"top", "{G}"}, r), (LineList{"top", "{G}"}));  // skipped: no failure
}

TEST(Block, PlaceholdersInsideValuesAreSubstitutedLater) {
  TReleaseInfo r = Record();
  r.edAppName = "App";
  r.cbTeamName = "Team";
  r.memDesc = "by {T}\r\n{A}";
  EXPECT_EQ(Nfo({"{N}", "end", "tail"}, r), (LineList{"   ", "by Team", "   App", "   ", "tail"}));
}

TEST(Block, SelfExpansionHitsTheBound) {
  TReleaseInfo r = Record();
  r.memDesc = "{N}\r\n{N}";  // every copy expands again
  EXPECT_THROW(Nfo({"{N}", "", ""}, r), RenderError);
}

// Values that make the text, not the line count, explode: a block value
// that holds its own placeholder behind some text makes every copy longer
// than the last (memory grows with the square of the copies), and
// single-line values that hold the next field's placeholder many times
// multiply on one line. Both end with the error, in either table.
TEST(Render, GrowingTextHitsTheTextBound) {
  const auto failsOnBytes = [](const LineList& tpl, TemplateKind kind, const TReleaseInfo& r) {
    try {
      RenderTemplate(tpl, kind, r, Charset::Cp1251, kDates);
      return false;
    } catch (const RenderError& e) {
      return std::string(e.what()).find("bytes") != std::string::npos;
    }
  };
  TReleaseInfo r = Record();
  r.memTeamInfo = "Member {M}";
  EXPECT_TRUE(failsOnBytes({"{M}", ""}, TemplateKind::Nfo, r));

  const auto times = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  // Each overwrite removes as many characters after its first placeholder
  // as its value is long; the copies behind that survive and multiply:
  // 1500 * 1500 copies of 5000 bytes would be 11 GB.
  r = Record();
  r.cbTeamName = times("{S}", 3000);
  r.cbSupplied = times("{C}", 1500);
  r.cbCracked = std::string(5000, 'x');
  EXPECT_TRUE(failsOnBytes({"{T}"}, TemplateKind::Nfo, r));
  r = Record();
  r.edAppName = times("{Y}", 3000);
  r.edCopyright = times("{R}", 1500);
  r.cbReleaseType = std::string(5000, 'x');
  EXPECT_TRUE(failsOnBytes({"{A}"}, TemplateKind::Diz, r));
}

TEST(Tables, DateAlwaysSizeAndDateNeverConverted) {
  TReleaseInfo r = Record();
  // Typed as Windows-1251 holds them: the Cyrillic size stays so.
  r.cbReleaseSize = CodePageToUtf8(CodePage::Cp1251, "1 \xD5 1,44\xCC\xE1");
  r.cbOS = CodePageToUtf8(CodePage::Cp1251, "\xCE\xD1");
  r.memDesc = CodePageToUtf8(CodePage::Cp1251, "\xE0");
  const LineList out = Nfo({"{Z}", "{D}", "{O}", "{N}", "x"}, r, Charset::Cp866);
  EXPECT_EQ(out[0], "1 \xD5 1,44\xCC\xE1");
  EXPECT_EQ(out[1], "03/05/2007");
  EXPECT_EQ(out[2], "\x8E\x91");
  EXPECT_EQ(out[4], "\xA0N}");                    // a value shorter than the placeholder leaves its rest
  const LineList template1251 = {"\xC9\xCD{O}"};  // the template's bytes are never converted
  EXPECT_EQ(Nfo(template1251, r, Charset::Cp866), LineList{"\xC9\xCD\x8E\x91"});
  EXPECT_EQ(Nfo(template1251, r, Charset::Cp1251), LineList{"\xC9\xCD\xCE\xD1"});
}

// CP437 takes each value's characters straight (0x7F for what it lacks),
// one byte each, so overwriting, centring and wrapping count the same
// columns; the size and the date stay in Windows-1251 as on CP866.
TEST(Tables, Cp437ValuesAreConvertedFromTheTextTyped) {
  TReleaseInfo r = Record();
  r.edAppName = "Caf\u00E9 \u00BD";
  r.cbTeamName = "Gr\u00FC\u00DFe \u03A9 \u0416\u65E5";
  r.cbReleaseSize = "\u00BD \u041C\u0431";
  r.memDesc = std::string(70, 'x') + " \u00E9\u00E9\u00E9\u00E9 \u00E9\u00E9\u00E9\u00E9\r\n\u00AB\u2302\u00BB";
  const LineList out = Nfo({"{A}", "<{T}.......>", "{Z}", "{N}", "x"}, r, Charset::Cp437);
  EXPECT_EQ(out, (LineList{"   Caf\x82 \xAB",
                           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): ends the escape before 'e'
                           "<Gr\x81\xE1"
                           "e \xEA \x7F\x7F>",
                           "? \xCC\xE1", "   ", std::string(70, 'x') + " \x82\x82\x82\x82 ", "\x82\x82\x82\x82",
                           "\xAE\x7F\xAF", "   "}));
  EXPECT_EQ(PageBytes("\u03A9\u00B0", Charset::Cp437, true), "\xEA\xF8");
  EXPECT_EQ(PageBytes("\u03A9\u00B0", Charset::Cp437, false), "?\xB0");
  EXPECT_EQ(PageBytes("\u00AB\u00E9", Charset::Cp866, true), "\x7F?");
}

TEST(Tables, DizOverwritesAndIgnoresNfoPlaceholders) {
  TReleaseInfo r = Record();
  r.edAppName = "App Name";
  r.edCopyright = "(C)";
  r.cbReleaseType = "Full";
  r.cbTeamName = "Team";
  r.edURL = "url";
  r.memDesc = "desc";
  const LineList out =
      RenderTemplate({"|{A}......|", "{Y}{R}", "{U}{T}{N}{D}"}, TemplateKind::Diz, r, Charset::Cp866, kDates);
  EXPECT_EQ(out, (LineList{"|App Name.|", "(C)Full", "{U}{T}{N}03/05/2007"}));
}

TEST(Render, TemplateNeverChangesAndEmptyGivesEmpty) {
  TReleaseInfo r = Record();
  r.memDesc = "a\r\nb";
  LineList tpl = {"{N}", "x", "y"};
  Nfo(tpl, r);
  EXPECT_EQ(tpl, (LineList{"{N}", "x", "y"}));
  EXPECT_TRUE(Nfo({}, r).empty());
}

// Random templates full of placeholders and values that hold them: every
// pass either renders or fails cleanly within the work-list bound.
TEST(Render, RandomInputsStayWithinTheBound) {
  std::mt19937 rng(20261213);
  const std::string pieces[] = {"{A}", "{N}", "{I}", "{M}", "{G}",  "{T}", "{D}", "{Z}",
                                "{",   "}",   "x",   " ",   "\xC0", "{Y}", "{U}", "{R}"};
  // Values may hold single-line placeholders; block placeholders inside
  // values are left to the bound test above, as most of them run to the bound.
  const auto randomText = [&](int maxPieces, bool blocks = true) {
    std::string s;
    const int n = static_cast<int>(rng() % static_cast<unsigned>(maxPieces));
    for (int i = 0; i < n; ++i) {
      const std::string& piece = pieces[rng() % std::size(pieces)];
      if (blocks || piece.size() != 3 || std::string("NIMG").find(piece[1]) == std::string::npos) s += piece;
    }
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    TReleaseInfo r = Record();
    r.edAppName = randomText(4, false);
    r.cbTeamName = randomText(4, false);
    r.memDesc = randomText(6, false) + "\r\n" + randomText(6, false);
    r.memGreets = randomText(3, round % 50 == 0);
    LineList tpl;
    for (int i = 0, n = 1 + static_cast<int>(rng() % 12); i < n; ++i) tpl.push_back(randomText(8));
    for (TemplateKind kind : {TemplateKind::Nfo, TemplateKind::Diz}) {
      try {
        const LineList out = RenderTemplate(tpl, kind, r, round % 2 ? Charset::Cp866 : Charset::Cp1251, kDates);
        EXPECT_LE(out.size(), kWorkListLimit);
      } catch (const RenderError&) {
        EXPECT_EQ(kind, TemplateKind::Nfo);
      }
    }
  }
}

}  // namespace
}  // namespace varnock
