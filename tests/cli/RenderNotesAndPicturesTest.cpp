// varnock-cli render: layout notes on stderr that leave the exit status
// alone, and --png pictures beside the text files.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "cli/Cli.h"
#include "png/TextPicture.h"
#include "render/Render.h"
#include "support/PngReadBack.h"
#include "support/Reasons.h"
#include "support/TempDir.h"

namespace varnock {
namespace {

class RenderNotesAndPictures : public ::testing::Test {
 protected:
  RenderNotesAndPictures() {
    std::filesystem::copy(VARNOCK_ASSETS "/Data", exe_.File("Data"));
    context_.exeFolder = exe_.Path();
    context_.today = {2026, 12, 13};
    // NFO: lines 2 and 4 one column too wide; DIZ: 11 lines, 2 of them wide.
    const std::string frame(80, '\xCD');
    exe_.Write("t.asc", frame + "\r\n" + frame + "X\r\n" + frame + "\r\n" + frame + "YZ\r\n");
    std::string diz;
    for (int i = 0; i < 11; ++i) diz += std::string(i == 3 || i == 7 ? 46 : 45, '\xDB') + "\r\n";
    exe_.Write("d.asc", diz);
  }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), {"render", "--nfo-template", exe_.File("t.asc"), "--diz-template", exe_.File("d.asc"),
                               "--out", out_dir_.Path()});
    return RunCli(args, context_, out_, err_);
  }

  // Width and height of PNG file `png`, as its decoder reads it.
  static std::pair<int, int> PictureSize(const std::string& png) {
    const std::optional<GreyPicture> image = test::ReadPng(png);
    EXPECT_TRUE(image.has_value());
    return image ? std::pair{image->width, image->height} : std::pair{0, 0};
  }

  test::TempDir exe_, out_dir_;
  CliContext context_;
  std::ostringstream out_, err_;
};

TEST_F(RenderNotesAndPictures, NotesGoToStderrAndTheFilesStayAsRendered) {
  ASSERT_EQ(Run({}), 0) << err_.str();
  EXPECT_EQ(err_.str(),
            "NFO: 2 lines wider than 80 columns (lines 2, 4).\n"
            "DIZ: 11 lines (10 expected); 2 lines wider than 45 columns (lines 4, 8).\n");
  EXPECT_EQ(out_dir_.Read("nl.nfo"), exe_.Read("t.asc"));
  EXPECT_EQ(out_dir_.Read("file_id.diz"), exe_.Read("d.asc"));
  EXPECT_EQ(out_dir_.EntryCount(), 2u);  // no pictures unless asked

  exe_.Write("t.asc", std::string(80, '\xCD') + "\r\n");
  ASSERT_EQ(Run({"--force"}), 0);
  EXPECT_EQ(err_.str(), "DIZ: 11 lines (10 expected); 2 lines wider than 45 columns (lines 4, 8).\n");
}

TEST_F(RenderNotesAndPictures, PngPicturesAreColumnsByLinesInCells) {
  ASSERT_EQ(Run({"--png"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Wrote " + out_dir_.File("nl.nfo.png")), std::string::npos);
  EXPECT_NE(out_.str().find("Wrote " + out_dir_.File("file_id.diz.png")), std::string::npos);
  const std::string nfoPng = out_dir_.Read("nl.nfo.png");
  const std::string dizPng = out_dir_.Read("file_id.diz.png");

  // A second run may not replace them without --force; with it, it does.
  ASSERT_EQ(Run({"--png"}), 2);
  EXPECT_NE(err_.str().find("nl.nfo exists"), std::string::npos) << err_.str();
  out_dir_.Write("nl.nfo.png", "old picture");
  ASSERT_EQ(Run({"--png", "--force"}), 0) << err_.str();
  EXPECT_EQ(out_dir_.Read("nl.nfo.png"), nfoPng);

  // The default look: 8x16 cells of the screen font.
  EXPECT_EQ(PictureSize(nfoPng), std::pair(82 * 8, 4 * 16));
  EXPECT_EQ(PictureSize(dizPng), std::pair(46 * 8, 11 * 16));
}

TEST_F(RenderNotesAndPictures, PngFontChoosesTheLookAndAMissingFontFallsBackWithANote) {
  const struct {
    const char* look;
    TextPictureCell cell;
  } looks[] = {{"vga", {8, 16}}, {"vga9", {9, 16}}, {"modern", PictureCell()}};
  for (const auto& l : looks) {
    SCOPED_TRACE(l.look);
    ASSERT_EQ(Run({"--png", "--force", "--png-font", l.look}), 0) << err_.str();
    EXPECT_EQ(PictureSize(out_dir_.Read("file_id.diz.png")), std::pair(46 * l.cell.width, 11 * l.cell.height));
  }
  const std::string modern = out_dir_.Read("nl.nfo.png");

  // Without the font file: the modern picture, a note, and the exit status
  // the texts alone would give.
  context_.screenFontPath = exe_.File("gone.psf.gz");
  ASSERT_EQ(Run({"--png", "--force"}), 0) << err_.str();
  EXPECT_EQ(err_.str().substr(0, err_.str().find('\n') + 1),
            "varnock-cli render: Screen font \"" + exe_.File("gone.psf.gz") +
                "\": " + test::ReasonInASentence(Fault::kNotFound) + "; pictures are drawn with DejaVu Sans Mono.\n");
  EXPECT_EQ(out_dir_.Read("nl.nfo.png"), modern);

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--png", "--png-font", "ega"}, std::vector<std::string>{"--png", "--png-font"}}) {
    EXPECT_EQ(Run(bad), 2);
    EXPECT_NE(err_.str().find(bad.size() == 3 ? "--png-font takes vga, vga9 or modern, not 'ega'"
                                              : "option --png-font needs a value"),
              std::string::npos)
        << err_.str();
  }
}

}  // namespace
}  // namespace varnock
