// varnock-cli picture: any text file drawn cell by cell through a code page,
// beside the file or into a folder, and what it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "cli/Cli.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "png/PsfFont.h"
#include "png/TextPicture.h"
#include "support/PngReadBack.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

class PictureCommand : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), "picture");
    return RunCli(args, context_, out_, err_);
  }

  GreyPicture Picture(const std::string& path) const {
    std::optional<GreyPicture> image = test::ReadPng(files_.Read(path));
    EXPECT_TRUE(image.has_value()) << path;
    return image ? std::move(*image) : GreyPicture(1, 1);
  }

  // Whether cell (column, row) of an 8x16 picture shows exactly the screen
  // font's glyph of `character`.
  bool CellShows(const GreyPicture& picture, int column, int row, char32_t character) const {
    const int glyph = font_.GlyphOf(character);
    EXPECT_GE(glyph, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        if ((picture.At(column * 8 + x, row * 16 + y) != 0) != font_.Pixel(glyph, x, y)) return false;
    return true;
  }

  CliContext context_;
  const PsfFont font_ = PsfFont::Load(context_.screenFontPath);
  test::TempDir files_;
  std::ostringstream out_, err_;
};

// Letters and signs of CP437's upper half, drawn as their characters and
// not as the Cyrillic letters of CP866, unless the page is asked for.
TEST_F(PictureCommand, DrawsEachByteThroughTheCodePage) {
  // "Aß½" / "███" / "é", then DOS's end of file and a record behind it that
  // is no part of the text.
  files_.Write("art.nfo",
               "A\xE1\xAB\r\n\xDB\xDB\xDB\n\x82\x1A"
               "SAUCE00 a record that is not drawn");
  ASSERT_EQ(Run({files_.File("art.nfo")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Wrote " + files_.File("art.nfo.png") + "\n");
  GreyPicture picture = Picture("art.nfo.png");
  ASSERT_EQ(std::pair(picture.width, picture.height), std::pair(3 * 8, 3 * 16));
  EXPECT_TRUE(CellShows(picture, 0, 0, U'A'));
  EXPECT_TRUE(CellShows(picture, 1, 0, U'\u00DF'));
  EXPECT_TRUE(CellShows(picture, 2, 0, U'\u00BD'));
  EXPECT_TRUE(CellShows(picture, 2, 1, U'\u2588'));
  EXPECT_TRUE(CellShows(picture, 0, 2, U'\u00E9'));

  ASSERT_EQ(Run({"--codepage", "cp866", "--force", files_.File("art.nfo")}), 0) << err_.str();
  picture = Picture("art.nfo.png");
  EXPECT_TRUE(CellShows(picture, 1, 0, U'\u0441'));
  EXPECT_TRUE(CellShows(picture, 0, 2, U'\u0412'));
  ASSERT_EQ(Run({"--codepage", "cp1251", "--force", files_.File("art.nfo")}), 0) << err_.str();
  EXPECT_TRUE(CellShows(Picture("art.nfo.png"), 1, 0, U'\u0431'));

  // The other looks: cells of their own size.
  ASSERT_EQ(Run({"--font", "vga9", "--force", files_.File("art.nfo")}), 0) << err_.str();
  picture = Picture("art.nfo.png");
  EXPECT_EQ(std::pair(picture.width, picture.height), std::pair(3 * 9, 3 * 16));
}

TEST_F(PictureCommand, OutFolderExistingPicturesAndClashes) {
  files_.Write("a/x.nfo", "one");
  files_.Write("b/x.nfo", "two");
  files_.Write("b/y.diz", "three\r\nlines\r\nhere");
  const std::string out = files_.File("pictures/new");
  ASSERT_EQ(Run({"--out", out, files_.File("a/x.nfo"), files_.File("b/y.diz")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Wrote " + JoinPath(out, "x.nfo.png") + "\nWrote " + JoinPath(out, "y.diz.png") + "\n");
  EXPECT_EQ(Picture("pictures/new/y.diz.png").height, 3 * 16);

  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } refusals[] = {
      {"an existing picture", {"--out", out, files_.File("b/y.diz")}, "y.diz.png exists; use --force to replace it"},
      {"two files of one name",
       {"--out", out, "--force", files_.File("a/x.nfo"), files_.File("b/x.nfo")},
       "would both be drawn as"},
      {"a file that is not there",
       {"--out", out, "--force", files_.File("a/none.nfo"), files_.File("a/x.nfo")},
       "Cannot open file"},
      {"a picture over a file drawn", {"--force", files_.File("a/x.nfo"), files_.File("a/x.nfo.png")}, "would replace"},
      {"no file", {"--codepage", "cp437"}, "no files to draw"},
      {"an unknown page", {"--codepage", "cp850", files_.File("a/x.nfo")}, "--codepage takes cp437, cp866 or cp1251"},
  };
  const std::string before = files_.Read("pictures/new/y.diz.png");
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    files_.Write("a/x.nfo.png", "not a picture yet");
    EXPECT_EQ(Run(r.args), 2);
    EXPECT_NE(err_.str().find(r.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(files_.Read("pictures/new/y.diz.png"), before);
    EXPECT_EQ(files_.Read("a/x.nfo.png"), "not a picture yet");
  }
}

// Past the bounds of a picture: that one is left out with render's
// message, the others are written, and the status says so.
TEST_F(PictureCommand, APictureTooLargeIsLeftOutAndTheOthersWritten) {
  files_.Write("wide.nfo", std::string(2100, '\xDB'));
  files_.Write("fine.nfo", "fine");
  EXPECT_EQ(Run({files_.File("wide.nfo"), files_.File("fine.nfo")}), 1);
  EXPECT_EQ(err_.str(),
            "varnock-cli picture: The picture of 2100 columns by 1 line would be too large (16800 x 16 "
            "pixels; at most 16384 a side and 256 MiB are drawn); " +
                files_.File("wide.nfo.png") + " not written.\n");
  EXPECT_EQ(out_.str(), "Wrote " + files_.File("fine.nfo.png") + "\n");
  EXPECT_FALSE(FileExists(files_.File("wide.nfo.png")));
}

}  // namespace
}  // namespace varnock
