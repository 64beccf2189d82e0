// varnock-cli render: layout notes on stderr that leave the exit status
// alone, and --png pictures beside the text files.
#include <gtest/gtest.h>

#include <QImage>
#include <sstream>

#include "cli/Cli.h"
#include "png/TextPicture.h"
#include "png/TextPictureSession.h"
#include "render/Render.h"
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

  static QSize PictureSize(const std::string& png) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    return image.size();
  }

  testing::TempDir exe_, out_dir_;
  CliContext context_;
  std::ostringstream out_, err_;
};

TEST_F(RenderNotesAndPictures, NotesGoToStderrAndTheFilesStayAsRendered) {
  ASSERT_EQ(Run({}), 0) << err_.str();
  EXPECT_EQ(err_.str(),
            "NFO: 2 lines wider than 80 columns (2, 4)\n"
            "DIZ: 11 lines (10 expected); 2 lines wider than 45 columns\n");
  EXPECT_EQ(out_dir_.Read("nl.nfo"), exe_.Read("t.asc"));
  EXPECT_EQ(out_dir_.Read("file_id.diz"), exe_.Read("d.asc"));
  EXPECT_EQ(out_dir_.EntryCount(), 2u);  // no pictures unless asked

  exe_.Write("t.asc", std::string(80, '\xCD') + "\r\n");
  ASSERT_EQ(Run({"--force"}), 0);
  EXPECT_EQ(err_.str(), "DIZ: 11 lines (10 expected); 2 lines wider than 45 columns\n");
}

TEST_F(RenderNotesAndPictures, PngPicturesAreColumnsByLinesInCells) {
  ASSERT_EQ(Run({"--png"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Wrote " + out_dir_.File("nl.nfo.png")), std::string::npos);
  EXPECT_NE(out_.str().find("Wrote " + out_dir_.File("file_id.diz.png")), std::string::npos);
  const std::string nfoPng = out_dir_.Read("nl.nfo.png");
  const std::string dizPng = out_dir_.Read("file_id.diz.png");

  // A second run may not replace them without --force; with it, it does, and
  // the toolkit comes up again in the same process.
  ASSERT_EQ(Run({"--png"}), 2);
  EXPECT_NE(err_.str().find("nl.nfo exists"), std::string::npos) << err_.str();
  out_dir_.Write("nl.nfo.png", "old picture");
  ASSERT_EQ(Run({"--png", "--force"}), 0) << err_.str();
  EXPECT_EQ(out_dir_.Read("nl.nfo.png"), nfoPng);

  const TextPictureSession session;
  const TextPictureCell cell = PictureCell();
  EXPECT_EQ(PictureSize(nfoPng), QSize(82 * cell.width, 4 * cell.height));
  EXPECT_EQ(PictureSize(dizPng), QSize(46 * cell.width, 11 * cell.height));
}

}  // namespace
}  // namespace varnock
