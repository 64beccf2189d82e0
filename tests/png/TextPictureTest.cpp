// Text pictures: their size in cells, that they decode as PNG, that each
// byte is drawn as its code page's character on the cell grid, and that the
// screen font's frames join from cell to cell and line to line.
#include <gtest/gtest.h>

#include "png/ModernFace.h"
#include "png/PsfFixtures.h"
#include "png/PsfFont.h"
#include "png/TextPicture.h"
#include "support/PngReadBack.h"
#include "support/Reasons.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

class TextPicture : public ::testing::Test {
 protected:
  static GreyPicture Decode(const std::string& png) {
    std::optional<GreyPicture> image = test::ReadPng(png);
    EXPECT_TRUE(image.has_value());
    return image.value_or(GreyPicture());
  }

  // Pixels of cell (column, row) that are not paper black.
  static int InkedPixels(const GreyPicture& image, int column, int row, TextPictureCell cell) {
    int inked = 0;
    for (int y = row * cell.height; y < (row + 1) * cell.height; ++y)
      for (int x = column * cell.width; x < (column + 1) * cell.width; ++x)
        if (image.At(x, y) != 0) ++inked;
    return inked;
  }
};

TEST_F(TextPicture, IsLongestLineByLineCountInCellsAndDecodesAsPng) {
  const TextPictureCell cell = PictureCell();
  ASSERT_GT(cell.width, 3);
  ASSERT_GT(cell.height, cell.width);
  const struct {
    const char* name;
    LineList lines;
    int columns, rows;
  } cases[] = {
      {"a frame", {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"}, 4, 3},
      {"ragged lines, empty ones counted", {"", "eighty?", "", "x"}, 7, 4},
      {"an 80-column NFO line", {std::string(80, '\xDB')}, 80, 1},
      {"no text still makes one cell", {}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = TextPicturePng(c.lines, CodePage::Cp866);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    const GreyPicture image = Decode(png);
    EXPECT_EQ(image.width, c.columns * cell.width);
    EXPECT_EQ(image.height, c.rows * cell.height);
    // The file holds the very picture drawn.
    EXPECT_EQ(image.pixels, TextPictureImage(c.lines, CodePage::Cp866).pixels);
  }
}

TEST_F(TextPicture, DrawsEachByteInItsCodePageOnTheCellGrid) {
  const TextPictureCell cell = PictureCell();
  // 0xDB is a full block in CP866 and the letter Ы in Windows-1251.
  const LineList lines = {" \xDB", "\xDB "};
  const GreyPicture dos = Decode(TextPicturePng(lines, CodePage::Cp866));
  const int wholeCell = cell.width * cell.height;
  EXPECT_EQ(InkedPixels(dos, 1, 0, cell), wholeCell);
  EXPECT_EQ(InkedPixels(dos, 0, 1, cell), wholeCell);
  EXPECT_EQ(InkedPixels(dos, 0, 0, cell), 0);
  EXPECT_EQ(InkedPixels(dos, 1, 1, cell), 0);
  EXPECT_EQ(dos.At(cell.width, 0), 192);  // light grey ink

  const GreyPicture windows = Decode(TextPicturePng(lines, CodePage::Cp1251));
  const int letter = InkedPixels(windows, 1, 0, cell);
  EXPECT_GT(letter, 0);
  EXPECT_LT(letter, wholeCell * 3 / 4);  // a letter, not a block
  EXPECT_EQ(InkedPixels(windows, 0, 0, cell), 0);
}

// 0x7F and the control bytes are drawn as a DOS screen draws them, each its
// own picture, in either code page; a space stays paper.
TEST_F(TextPicture, ControlBytesAndDeleteShowTheirScreenGlyphs) {
  const TextPictureCell cell = PictureCell();
  const std::string bytes = "\x7F\x01\x02\x03\x09\x10\x1F ";
  for (const CodePage page : {CodePage::Cp866, CodePage::Cp1251}) {
    const GreyPicture image = Decode(TextPicturePng({bytes}, page));
    for (int column = 0; column + 1 < static_cast<int>(bytes.size()); ++column)
      EXPECT_GT(InkedPixels(image, column, 0, cell), 0) << column;
    EXPECT_EQ(InkedPixels(image, static_cast<int>(bytes.size()) - 1, 0, cell), 0);
  }
}

// Every character either page holds has a glyph in the Modern look, drawn
// inside its own cell: the cells on either side stay paper. Only the blank
// characters (NUL, space, no-break space) leave their cell empty.
TEST_F(TextPicture, ModernLookDrawsEveryByteInsideItsCell) {
  const TextPictureCell cell = PictureCell();
  for (const auto& [page, noBreakSpace] : {std::pair{CodePage::Cp866, 0xFF}, std::pair{CodePage::Cp1251, 0xA0}}) {
    for (int byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE(::testing::Message() << (page == CodePage::Cp866 ? "CP866 " : "1251 ") << byte);
      const GreyPicture image = TextPictureImage({std::string{' ', static_cast<char>(byte), ' '}}, page);
      ASSERT_EQ(image.width, 3 * cell.width);
      const bool blank = byte == 0x00 || byte == 0x20 || byte == noBreakSpace;
      EXPECT_EQ(InkedPixels(image, 1, 0, cell) > 0, !blank);
      EXPECT_EQ(InkedPixels(image, 0, 0, cell), 0);
      EXPECT_EQ(InkedPixels(image, 2, 0, cell), 0);
    }
  }
}

// A picture font that cannot be read is named with its fault, never read
// as a font.
TEST_F(TextPicture, UnreadableModernFontIsRefusedWithItsPath) {
  test::TempDir folder;
  folder.Write("text.ttf", "not a font, only some words of text");
  folder.Write("empty.ttf", "");
  folder.Write("cut.ttf", std::string("\0\1\0\0\0\x10", 6));
  const struct {
    const char* file;
    const char* fault;
  } cases[] = {
      {"none.ttf", "Cannot open file"},
      {"text.ttf", "not a TrueType font"},
      {"empty.ttf", "not a TrueType font"},
      {"cut.ttf", "not a TrueType font"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder.File(c.file);
    try {
      ModernFace::Load(path);
      ADD_FAILURE() << "read as a font";
    } catch (const TextPictureError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.substr(0, message.find(": ") + 2), "Picture font \"" + path + "\": ");
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
}

TEST_F(TextPicture, TooLargeIsRefusedNotCrashed) {
  EXPECT_THROW(TextPicturePng({std::string(100000, 'x')}, CodePage::Cp866), TextPictureError);
  EXPECT_THROW(TextPicturePng(LineList(100000, "x"), CodePage::Cp866), TextPictureError);
}

class ScreenPicture : public TextPicture {
 protected:
  static PictureFont Font(PictureLook look, const std::string& path = kScreenFontPath) {
    std::string note;
    PictureFont font = ChoosePictureFont(look, path, note);
    EXPECT_EQ(note, "");
    return font;
  }
  static bool Inked(const GreyPicture& image, int x, int y) { return image.At(x, y) != 0; }
};

TEST_F(ScreenPicture, FrameLinesJoinAcrossCellsAndDownLines) {
  for (const PictureLook look : {PictureLook::Vga, PictureLook::Vga9}) {
    SCOPED_TRACE(PictureLookName(look));
    const PictureFont font = Font(look);
    const int cellWidth = look == PictureLook::Vga9 ? 9 : 8;
    ASSERT_EQ(PictureCell(font).width, cellWidth);
    ASSERT_EQ(PictureCell(font).height, 16);

    // A double line: two pixel rows inked from the first cell's left edge
    // to the last cell's right edge, ninth columns included.
    const GreyPicture horizontal = TextPictureImage({"\xCD\xCD\xCD"}, CodePage::Cp866, font);
    ASSERT_EQ(horizontal.width, 3 * cellWidth);
    ASSERT_EQ(horizontal.height, 16);
    int lineRows = 0;
    for (int y = 0; y < 16; ++y) {
      if (!Inked(horizontal, 0, y)) continue;
      ++lineRows;
      for (int x = 0; x < horizontal.width; ++x) EXPECT_TRUE(Inked(horizontal, x, y)) << x << "," << y;
    }
    EXPECT_EQ(lineRows, 2);

    // A single vertical line: its pixel columns inked from the top line's
    // first pixel row to the bottom line's last.
    const GreyPicture vertical = TextPictureImage({"\xB3", "\xB3", "\xB3"}, CodePage::Cp866, font);
    ASSERT_EQ(vertical.height, 48);
    int lineColumns = 0;
    for (int x = 0; x < cellWidth; ++x) {
      if (!Inked(vertical, x, 0)) continue;
      ++lineColumns;
      for (int y = 0; y < 48; ++y) EXPECT_TRUE(Inked(vertical, x, y)) << x << "," << y;
    }
    EXPECT_GE(lineColumns, 1);
    EXPECT_LT(lineColumns, cellWidth / 2);
  }
}

// The ninth column copies the eighth for the line and block characters
// only; letters and signs that reach the eighth (Щ, №), the same bytes in
// Windows-1251 among them, keep it blank.
TEST_F(ScreenPicture, NinthColumnCarriesLinesAndBlocksOnly) {
  const PictureFont font = Font(PictureLook::Vga9);
  const struct {
    CodePage page;
    unsigned char byte;
    bool carries;
  } cases[] = {
      {CodePage::Cp866, 0xC4, true},   {CodePage::Cp866, 0xDB, true},   {CodePage::Cp866, 0xB0, true},
      {CodePage::Cp866, 0xCE, true},   {CodePage::Cp866, 0x99, false},  {CodePage::Cp866, 0xFC, false},
      {CodePage::Cp1251, 0xD9, false}, {CodePage::Cp1251, 0xDB, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.page == CodePage::Cp866 ? "CP866 " : "1251 ") << int{c.byte});
    const GreyPicture image = TextPictureImage({std::string(1, static_cast<char>(c.byte))}, c.page, font);
    int ninthInked = 0, eighthInked = 0;
    for (int y = 0; y < 16; ++y) {
      ninthInked += Inked(image, 8, y);
      eighthInked += Inked(image, 7, y);
      if (c.carries) {
        EXPECT_EQ(Inked(image, 8, y), Inked(image, 7, y)) << y;
      }
    }
    EXPECT_GT(eighthInked, 0);
    EXPECT_EQ(ninthInked, c.carries ? eighthInked : 0);
  }
}

// Each byte reaches the font's glyph of its code page's character: the
// Cyrillic capital A is 0x80 in CP866 and 0xC0 in Windows-1251.
TEST_F(ScreenPicture, BytesReachTheGlyphOfTheirCharacter) {
  const PictureFont font = Font(PictureLook::Vga);
  const int glyph = font.screenFont->GlyphOf(U'\u0410');
  ASSERT_GE(glyph, 0);
  for (const auto& [page, byte] : {std::pair{CodePage::Cp866, '\x80'}, std::pair{CodePage::Cp1251, '\xC0'}}) {
    const GreyPicture image = Decode(TextPicturePng({std::string(1, byte)}, page, font));
    // Light grey on black, pixel for pixel.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(image.At(x, y), font.screenFont->Pixel(glyph, x, y) ? 192 : 0) << x << "," << y;
  }
}

// A character the font lacks is the Modern cell scaled into the glyph's
// box; without the font file the picture is Modern, with a note.
TEST_F(ScreenPicture, MissingGlyphsAndAMissingFontFallBackToTheModernLook) {
  test::TempDir folder;
  folder.Write("one.psf", test::Psf2({.count = 2, .height = 16, .width = 8}, 2, {"", "A"}));
  const GreyPicture image = TextPictureImage({"AB"}, CodePage::Cp866, Font(PictureLook::Vga9, folder.File("one.psf")));
  ASSERT_EQ(image.width, 18);
  ASSERT_EQ(image.height, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Inked(image, x, y), (test::PatternRow(1, y) & (0x80 >> x)) != 0);
  int inked = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 9; x < 17; ++x) inked += Inked(image, x, y);
    EXPECT_FALSE(Inked(image, 17, y)) << y;
  }
  EXPECT_GT(inked, 10);

  std::string note;
  const PictureFont fallback = ChoosePictureFont(PictureLook::Vga, folder.File("none.psf.gz"), note);
  EXPECT_EQ(note, "Screen font \"" + folder.File("none.psf.gz") + "\": " + test::ReasonInASentence(Fault::kNotFound) +
                      "; pictures are drawn with DejaVu Sans Mono");
  EXPECT_EQ(fallback.look, PictureLook::Modern);
  EXPECT_EQ(TextPicturePng({"\xC9\xCD"}, CodePage::Cp866, fallback), TextPicturePng({"\xC9\xCD"}, CodePage::Cp866));
}

}  // namespace
}  // namespace varnock
