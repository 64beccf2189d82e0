// Text pictures: their size in cells, that they decode as PNG, and that each
// byte is drawn as its code page's character on the cell grid.
#include <gtest/gtest.h>

#include <QImage>

#include "png/TextPicture.h"
#include "png/TextPictureSession.h"

namespace varnock {
namespace {

class TextPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = new TextPictureSession; }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }

  static QImage Decode(const std::string& png) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    return image;
  }

  // Pixels of cell (column, row) that are not paper black.
  static int InkedPixels(const QImage& image, int column, int row, TextPictureCell cell) {
    int inked = 0;
    for (int y = row * cell.height; y < (row + 1) * cell.height; ++y)
      for (int x = column * cell.width; x < (column + 1) * cell.width; ++x)
        if (image.pixel(x, y) != qRgb(0, 0, 0)) ++inked;
    return inked;
  }

  static TextPictureSession* session_;
};

TextPictureSession* TextPicture::session_ = nullptr;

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
    const QImage image = Decode(png);
    EXPECT_EQ(image.width(), c.columns * cell.width);
    EXPECT_EQ(image.height(), c.rows * cell.height);
  }
}

TEST_F(TextPicture, DrawsEachByteInItsCodePageOnTheCellGrid) {
  const TextPictureCell cell = PictureCell();
  // 0xDB is a full block in CP866 and the letter Ы in Windows-1251.
  const LineList lines = {" \xDB", "\xDB "};
  const QImage dos = Decode(TextPicturePng(lines, CodePage::Cp866));
  const int wholeCell = cell.width * cell.height;
  EXPECT_EQ(InkedPixels(dos, 1, 0, cell), wholeCell);
  EXPECT_EQ(InkedPixels(dos, 0, 1, cell), wholeCell);
  EXPECT_EQ(InkedPixels(dos, 0, 0, cell), 0);
  EXPECT_EQ(InkedPixels(dos, 1, 1, cell), 0);
  EXPECT_EQ(dos.pixel(cell.width, 0), qRgb(192, 192, 192));  // light grey ink

  const QImage windows = Decode(TextPicturePng(lines, CodePage::Cp1251));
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
    const QImage image = Decode(TextPicturePng({bytes}, page));
    for (int column = 0; column + 1 < static_cast<int>(bytes.size()); ++column)
      EXPECT_GT(InkedPixels(image, column, 0, cell), 0) << column;
    EXPECT_EQ(InkedPixels(image, static_cast<int>(bytes.size()) - 1, 0, cell), 0);
  }
}

TEST_F(TextPicture, TooLargeIsRefusedNotCrashed) {
  EXPECT_THROW(TextPicturePng({std::string(100000, 'x')}, CodePage::Cp866), TextPictureError);
  EXPECT_THROW(TextPicturePng(LineList(100000, "x"), CodePage::Cp866), TextPictureError);
}

}  // namespace
}  // namespace varnock
