// Console fonts: both versions read plain and from gzip with their Unicode
// tables, the shipped screen font covering CP866, and damaged files refused
// with a reason instead of read past their end.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "png/PsfFixtures.h"
#include "png/PsfFont.h"
#include "support/Reasons.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

using test::Gzip;
using test::PatternRow;
using test::Psf1;
using test::Psf2;
using test::Psf2Header;

// Glyph `glyph` as the font reads it, against the pattern it was built with.
void ExpectPattern(const PsfFont& font, int glyph) {
  const size_t rowBytes = (static_cast<size_t>(font.Width()) + 7) / 8;
  for (int y = 0; y < font.Height(); ++y)
    for (int x = 0; x < font.Width(); ++x) {
      const std::uint8_t byte = PatternRow(static_cast<size_t>(glyph), y * rowBytes + x / 8);
      ASSERT_EQ(font.Pixel(glyph, x, y), (byte & (0x80 >> (x % 8))) != 0) << glyph << " " << x << "," << y;
    }
}

TEST(PsfFont, ReadsBothVersionsPlainAndGzipThroughTheirUnicodeTables) {
  // Glyph 1 is 'A' and also U+0410 (Cyrillic A); glyph 2 is U+2550 and a
  // sequence "e" + combining acute that must not make "e" glyph 2; 'e' is
  // glyph 3; U+1F600 (beyond 16 bits) only PSF2 can name.
  const std::string psf1 = Psf1(14, {{}, {u'A', 0x0410}, {0x2550, 0xFFFE, u'e', 0x0301}, {u'e'}});
  const std::string psf2 = Psf2({.count = 5, .height = 12, .width = 10}, 5,
                                {"", "A\xD0\x90",
                                 // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): ends the escape before 'e'
                                 "\xE2\x95\x90\xFE"
                                 "e\xCC\x81",
                                 "e", "\xF0\x9F\x98\x80"});
  const struct {
    const char* name;
    std::string bytes;
    int width, height;
    size_t count;
  } fonts[] = {{"PSF1", psf1, 8, 14, 256}, {"PSF2", psf2, 10, 12, 5}};
  test::TempDir folder;
  for (const auto& f : fonts) {
    for (const bool gzip : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (gzip ? " gzip" : " plain"));
      folder.Write("font", gzip ? Gzip(f.bytes) : f.bytes);
      const PsfFont font = PsfFont::Load(folder.File("font"));
      EXPECT_EQ(font.Width(), f.width);
      EXPECT_EQ(font.Height(), f.height);
      EXPECT_EQ(font.GlyphCount(), f.count);
      EXPECT_EQ(font.GlyphOf(U'A'), 1);
      EXPECT_EQ(font.GlyphOf(U'\u0410'), 1);
      EXPECT_EQ(font.GlyphOf(U'\u2550'), 2);
      EXPECT_EQ(font.GlyphOf(U'e'), 3);
      EXPECT_EQ(font.GlyphOf(U'\u0301'), -1);
      EXPECT_EQ(font.GlyphOf(U'B'), -1);
      ExpectPattern(font, 1);
      ExpectPattern(font, 3);
    }
  }
  EXPECT_EQ(PsfFont::Parse(psf2).GlyphOf(U'\U0001F600'), 4);
}

// The font pictures are drawn with by default: every byte of CP866's upper
// half reaches a glyph of its own character.
TEST(PsfFont, ShippedScreenFontCoversCp866) {
  const PsfFont font = PsfFont::Load(kScreenFontPath);
  EXPECT_EQ(font.Width(), 8);
  EXPECT_EQ(font.Height(), 16);
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    EXPECT_GE(font.GlyphOf(ByteToUnicode(CodePage::Cp866, static_cast<unsigned char>(byte))), 0) << byte;
}

// A PSF2 font whose header claims another size of itself.
std::string WithHeaderBytes(std::string font, std::uint32_t headerBytes) {
  std::string field;
  test::Put32(field, headerBytes);
  return font.replace(8, 4, field);
}

// The text of the PsfFontError that `read` throws, or "read" when it throws none.
template <class Read>
std::string FaultOf(Read read) {
  try {
    read();
  } catch (const PsfFontError& e) {
    return e.what();
  }
  return "read";
}

TEST(PsfFont, DamagedFontsAreRefusedWithTheirFault) {
  const std::string psf1 = Psf1(16, {{u'A'}});
  const std::string psf1OddTable = psf1.substr(0, psf1.size() - 1);
  const auto psf2 = [](Psf2Header header, size_t glyphs = 4,
                       const std::vector<std::string>& table = {"A", "", "", ""}) {
    return Psf2(header, glyphs, table);
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"empty", "", "not a PSF font"},
      {"text", "Hello, world", "not a PSF font"},
      {"PSF1 header cut", "\x36\x04\x02", "PSF1 header is truncated"},
      {"PSF2 header cut", psf2({}).substr(0, 20), "PSF2 header is truncated"},
      {"PSF1 glyphs cut", psf1.substr(0, 4 + 100 * 16), "256 glyphs need 4096 bytes; the file has 1600"},
      {"PSF1 of no rows", Psf1(0, {}), "glyphs of 8 x 0 pixels are out of bounds"},
      {"PSF1 without a table", Psf1(16, {}, 0x00), "no Unicode table"},
      {"PSF1 table cut inside an entry", psf1.substr(0, psf1.size() - 2), "ends inside the entry of glyph 255"},
      {"PSF1 table of an odd length", psf1OddTable, "ends inside the entry of glyph 255"},
      {"PSF2 glyph count past the bound", psf2({.count = 0xFFFFFFFF}), "glyph count of 4294967295 is out of bounds"},
      {"PSF2 count times size wraps 32 bits", psf2({.count = 0x10000, .glyphBytes = 0x10000}), "out of bounds"},
      {"PSF2 glyphs past the file", psf2({.count = 60000}), "60000 glyphs need 960000 bytes"},
      {"PSF2 of no glyphs", psf2({.count = 0}, 0, {}), "glyph count of 0"},
      {"PSF2 glyph size not rows x height", psf2({.glyphBytes = 15}), "a glyph of 15 bytes does not fit 8 x 16"},
      {"PSF2 zero width", psf2({.width = 0}), "glyphs of 0 x 16 pixels are out of bounds"},
      {"PSF2 huge height", psf2({.height = 100000}), "out of bounds"},
      {"PSF2 header larger than the file", WithHeaderBytes(psf2({}), 1 << 20), "does not fit the file"},
      {"PSF2 header smaller than itself", WithHeaderBytes(psf2({}), 8), "PSF2 header of 8 bytes"},
      {"PSF2 unknown version", psf2({.version = 2}), "version 2 is unknown"},
      {"PSF2 without a table", psf2({.flags = 0}), "no Unicode table"},
      {"PSF2 table one entry short", psf2({}, 4, {"A", "", ""}), "ends inside the entry of glyph 3"},
      {"PSF2 table cut inside a character", psf2({}, 4, {"A", "", "", "\xE2\x95"}),
       "bad UTF-8 in the entry of glyph 3"},
      {"PSF2 bad UTF-8 in a sequence", psf2({}, 4, {"A\xFE\xC3", "", "", ""}), "bad UTF-8 in the entry of glyph 0"},
      {"PSF2 overlong UTF-8", psf2({}, 4, {"\xC0\x81", "", "", ""}), "bad UTF-8 in the entry of glyph 0"},
      {"PSF2 stray continuation byte", psf2({}, 4, {"A", "\x80", "", ""}), "bad UTF-8 in the entry of glyph 1"},
      {"PSF2 surrogate", psf2({}, 4, {"", "", "\xED\xA0\x80", ""}), "bad UTF-8 in the entry of glyph 2"},
      {"PSF2 past U+10FFFF", psf2({}, 4, {"", "", "", "\xF4\x90\x80\x80"}), "bad UTF-8 in the entry of glyph 3"},
  };
  test::TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(FaultOf([&] { PsfFont::Parse(c.bytes); }).find(c.fault), std::string::npos)
        << FaultOf([&] { PsfFont::Parse(c.bytes); });
    // Loading says the same, naming the file, plain or compressed.
    folder.Write("bad.psf.gz", Gzip(c.bytes));
    const std::string fault = FaultOf([&] { PsfFont::Load(folder.File("bad.psf.gz")); });
    EXPECT_EQ(fault.rfind("Screen font \"" + folder.File("bad.psf.gz") + "\": ", 0), 0u) << fault;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

// (A pipe: PsfFontPosixTest.)
TEST(PsfFont, FilesThatCannotBeReadAreRefusedWithTheirFault) {
  test::TempDir folder;
  const std::string font = Gzip(Psf1(16, {{u'A'}}));
  folder.Write("cut.psf.gz", font.substr(0, font.size() / 2));
  folder.Write("bomb.psf.gz", Gzip(std::string(PsfFont::kMaxFileBytes + 1, '\x36')));
  const std::string notFound = test::ReasonInASentence(Fault::kNotFound);
  const struct {
    const char* name;
    std::string file;
    std::string fault;
  } cases[] = {
      {"missing", "missing.psf.gz", notFound},
      {"a folder", "", "not a regular file"},
      {"a gzip stream cut short", "cut.psf.gz", "unexpected end of file"},
      {"more than a font could be", "bomb.psf.gz", "larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = FaultOf([&] { PsfFont::Load(folder.File(c.file)); });
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

}  // namespace
}  // namespace varnock
