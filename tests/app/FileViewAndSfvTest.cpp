// "Open NFO to view...": any file shown as its picture in place of the
// pages, through the page and font chosen, leaving the record and the
// previews alone; and "Write SFV file", kept in the settings and packed with.
#include <zlib.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <cstdio>
#include <filesystem>

#include "WindowFixture.h"
#include "app/AboutPage.h"
#include "app/FileView.h"
#include "app/PictureView.h"
#include "app/PreviewMemo.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "png/TextPicture.h"
#include "render/TextExport.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

class FileViewTest : public WindowTest {
 protected:
  void SetUp() override {
    CopyShippedData();
    CopyShippedTemplates();
    // "Aß" over a full-block line, then DOS's end of file.
    folder_.Write("art.nfo",
                  "A\xE1\r\n\xDB\xDB\xDB\x1A"
                  "after the end");
  }
  void TearDown() override {
    menus_.clear();
    WindowTest::TearDown();
  }
  // The entry `name` of `menu`, the menu kept while the test runs.
  QAction* Entry(std::unique_ptr<QMenu> menu, const char* name) {
    menus_.push_back(std::move(menu));
    auto* action = menus_.back()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  QImage Shown() const {
    return window_->View().Picture()->widget()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  }
  static QImage Expected(const std::string& bytes, CodePage page, PictureLook look) {
    std::string note;
    const GreyPicture picture =
        TextPictureImage(TextFileLines(bytes), page, ChoosePictureFont(look, DefaultScreenFontPath(), note));
    return QImage(picture.pixels.data(), picture.width, picture.height, picture.width, QImage::Format_Grayscale8)
        .copy();
  }

  std::vector<std::unique_ptr<QMenu>> menus_;
};

TEST_F(FileViewTest, EveryPageMenuOpensAFileAsItsPictureAndAnyKeyReturns) {
  Open();
  ShowActive();
  auto* pages = Find<QTabWidget>("PageControl");
  pages->setCurrentIndex(4);
  const TReleaseInfo record = window_->Record();
  const std::string nfo = window_->NfoPreview()->Bytes();
  const std::string diz = window_->DizPreview()->Bytes();
  QTextEdit* about = Find<QTextEdit>("memAbout");
  const int aboutTop = about->verticalScrollBar()->value();

  // Each menu has the entry and the page choice; About has the font too.
  for (PreviewMemo* memo : {window_->NfoPreview(), window_->DizPreview()}) {
    menus_.push_back(memo->MakeContextMenu(QPoint(1, 1)));
    EXPECT_NE(menus_.back()->findChild<QAction*>(QStringLiteral("actOpenViewNFO")), nullptr);
    const QMenu* codePages = menus_.back()->findChild<QMenu*>(QStringLiteral("mnuCodePage"));
    ASSERT_NE(codePages, nullptr);
    // Named for what it changes: a viewed file, never the preview's bytes.
    EXPECT_EQ(codePages->title(), "View NFO files as");
  }
  menus_.push_back(window_->AboutContextMenu(QPoint(1, 1)));
  EXPECT_NE(menus_.back()->findChild<QMenu*>(QStringLiteral("mnuPictureFont")), nullptr);

  dialogs_.SetNextFileName(folder_.File("art.nfo"));
  Entry(window_->AboutContextMenu(QPoint(1, 1)), "actOpenViewNFO")->trigger();
  ASSERT_EQ(dialogs_.Messages().size(), 0u) << dialogs_.Boxes()[0];
  EXPECT_EQ(dialogs_.FileRequests().back().name, "OpenViewNFO");
  ASSERT_TRUE(window_->ShowingFileView());
  EXPECT_TRUE(window_->View().Picture()->hasFocus());
  // The DOS page of Team Info & Options until a page is chosen: CP866.
  const std::string bytes = folder_.Read("art.nfo");
  EXPECT_EQ(Shown(), Expected(bytes, CodePage::Cp866, PictureLook::Vga));
  EXPECT_EQ(Shown().size(), QSize(3 * 8, 2 * 16));
  EXPECT_TRUE(window_->View().Caption().contains(QStringLiteral("(CP866)"))) << window_->View().Caption().toStdString();

  // The page and the font switch the picture shown, from the view's menu.
  Entry(window_->FileViewMenu(), "actCodePage437")->trigger();
  EXPECT_EQ(Shown(), Expected(bytes, CodePage::Cp437, PictureLook::Vga));
  EXPECT_NE(Expected(bytes, CodePage::Cp437, PictureLook::Vga), Expected(bytes, CodePage::Cp866, PictureLook::Vga));
  Entry(window_->FileViewMenu(), "actPictureVga9")->trigger();
  EXPECT_EQ(Shown(), Expected(bytes, CodePage::Cp437, PictureLook::Vga9));
  // The right button opens that menu; it does not return.
  QTest::mousePress(window_->View().Picture()->viewport(), Qt::RightButton);
  EXPECT_TRUE(window_->ShowingFileView());

  // A key returns; Down scrolled nothing on the way.
  QTest::keyClick(window_->View().Picture(), Qt::Key_Down);
  EXPECT_FALSE(window_->ShowingFileView());
  EXPECT_EQ(pages->currentIndex(), 4);
  EXPECT_EQ(about->verticalScrollBar()->value(), aboutTop);
  EXPECT_EQ(window_->Record(), record);
  EXPECT_EQ(window_->NfoPreview()->Bytes(), nfo);
  EXPECT_EQ(window_->DizPreview()->Bytes(), diz);

  // So do a click and a button of the tool bar, which then does its work.
  dialogs_.SetNextFileName(folder_.File("art.nfo"));
  window_->OpenNfoToView();
  QTest::mouseClick(window_->View().Picture()->viewport(), Qt::LeftButton);
  EXPECT_FALSE(window_->ShowingFileView());
  dialogs_.SetNextFileName(folder_.File("art.nfo"));
  window_->OpenNfoToView();
  EXPECT_EQ(dialogs_.FileRequests().back().folder, folder_.Folder()) << "the folder of the last file viewed";
  Click("btPreviewNFO");
  EXPECT_FALSE(window_->ShowingFileView());
  EXPECT_EQ(pages->currentIndex(), 2);
}

TEST_F(FileViewTest, ThePageFollowsTheDosPageUntilOneIsChosenAndBadFilesChangeNothing) {
  Open();
  Find<QComboBox>("cbDosPage")->setCurrentIndex(1);
  EXPECT_EQ(window_->ViewCodePage(), CodePage::Cp437);
  window_->SetViewCodePage(CodePage::Cp1251);
  Find<QComboBox>("cbDosPage")->setCurrentIndex(0);
  EXPECT_EQ(window_->ViewCodePage(), CodePage::Cp1251);

  dialogs_.SetNextFileName(folder_.File("art.nfo"));
  window_->OpenNfoToView();
  const QImage shown = Shown();
  EXPECT_EQ(shown, Expected(folder_.Read("art.nfo"), CodePage::Cp1251, PictureLook::Vga));
  // A file that is not there, and one too wide to draw: an error box, and
  // the file shown before stays.
  folder_.Write("wide.nfo", std::string(2100, 'x'));
  for (const char* name : {"none.nfo", "wide.nfo"}) {
    SCOPED_TRACE(name);
    dialogs_.ClearRecords();
    dialogs_.SetNextFileName(folder_.File(name));
    EXPECT_FALSE(window_->Guard([this] { window_->OpenNfoToView(); }));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(window_->ShowingFileView());
    EXPECT_EQ(Shown(), shown);
  }
}

// The previews' and the view's menus save what they show as UTF-8 text or a
// web page, through the session's one command; About's menu has no text of
// its own to save.
TEST_F(FileViewTest, SaveAsUtf8AndHtmlWriteWhatThePreviewsAndTheViewShow) {
  Open();
  Click("btPreviewNFO");
  const auto names = [](const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions())
      if (!action->objectName().isEmpty()) list << action->objectName();
    return list.join(QLatin1Char(' '));
  };
  for (PreviewMemo* memo : {window_->NfoPreview(), window_->DizPreview()}) {
    SCOPED_TRACE(memo->objectName().toStdString());
    menus_.push_back(memo->MakeContextMenu(QPoint(1, 1)));
    EXPECT_TRUE(
        names(*menus_.back()).contains(QStringLiteral("actSaveAsPng actSaveAsUtf8 actSaveAsHtml actShowAsPicture")))
        << names(*menus_.back()).toStdString();
    EXPECT_EQ(Entry(memo->MakeContextMenu(QPoint(1, 1)), "actSaveAsUtf8")->text(), "Save as UTF-8 text...");
    EXPECT_EQ(Entry(memo->MakeContextMenu(QPoint(1, 1)), "actSaveAsHtml")->text(), "Save as HTML...");
    // Edits included, through the page the box shows its bytes in.
    memo->setPlainText(memo->toPlainText() + QString::fromUtf8("\u2554\u2550 typed"));
    ASSERT_EQ(memo->DisplayCodePage(), CodePage::Cp866);
    dialogs_.SetNextFileName(folder_.File("preview.txt"));
    Entry(memo->MakeContextMenu(QPoint(1, 1)), "actSaveAsUtf8")->trigger();
    EXPECT_EQ(dialogs_.FileRequests().back().name, "SaveTextDlg");
    EXPECT_EQ(dialogs_.FileRequests().back().folder, window_->Session().OutputFolder());
    EXPECT_EQ(folder_.Read("preview.txt"), ScreenTextUtf8(memo->Bytes(), CodePage::Cp866));
    EXPECT_NE(folder_.Read("preview.txt").find("\u2554\u2550 typed"), std::string::npos);
    dialogs_.SetNextFileName(folder_.File("preview.html"));
    Entry(memo->MakeContextMenu(QPoint(1, 1)), "actSaveAsHtml")->trigger();
    EXPECT_EQ(folder_.Read("preview.html"), ScreenTextHtml(memo->Bytes(), CodePage::Cp866, "preview"));
    std::filesystem::remove(folder_.File("preview.txt"));
    std::filesystem::remove(folder_.File("preview.html"));
  }
  menus_.push_back(window_->AboutContextMenu(QPoint(1, 1)));
  EXPECT_EQ(menus_.back()->findChild<QAction*>(QStringLiteral("actSaveAsUtf8")), nullptr);

  // The viewed file, whole, through the page it is shown in, beside it
  // under its name.
  window_->SetViewCodePage(CodePage::Cp437);
  dialogs_.SetNextFileName(folder_.File("art.nfo"));
  window_->OpenNfoToView();
  ASSERT_TRUE(window_->ShowingFileView());
  EXPECT_TRUE(names(*window_->FileViewMenu()).startsWith(QStringLiteral("actSaveAsUtf8 actSaveAsHtml actOpenViewNFO")));
  dialogs_.SetNextFileName(folder_.File("art.nfo.txt"));
  Entry(window_->FileViewMenu(), "actSaveAsUtf8")->trigger();
  EXPECT_EQ(dialogs_.FileRequests().back().fileName, "art.nfo.txt");
  EXPECT_EQ(dialogs_.FileRequests().back().folder, folder_.Folder());
  EXPECT_EQ(folder_.Read("art.nfo.txt"), "A\u00DF\r\n\u2588\u2588\u2588\u2192after the end");
  dialogs_.SetNextFileName(folder_.File("art.nfo.html"));
  Entry(window_->FileViewMenu(), "actSaveAsHtml")->trigger();
  EXPECT_EQ(folder_.Read("art.nfo.html"), ScreenTextHtml(folder_.Read("art.nfo"), CodePage::Cp437, "art.nfo"));
  EXPECT_TRUE(window_->ShowingFileView()) << "saving leaves the view as it was";
  EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Boxes()[0];
}

TEST_F(FileViewTest, WriteSfvIsReadAtStartPackedWithAndWrittenAtClose) {
  WriteSettingsFile("[Options]\nWriteSfv=1\n");
  Open();
  auto* option = Find<QCheckBox>("chkWriteSfv");
  EXPECT_EQ(option->text(), "Write SFV file");
  EXPECT_TRUE(option->isChecked());
  folder_.Write("out/release.exe", "exe");
  window_->Session().SetOutputFolder(folder_.File("out/"));
  const std::string archive = "My_App_" + window_->Record().edFileNameType + "-" + window_->Record().cbSuffix;
  const auto pack = [&] {
    dialogs_.ClearRecords();
    dialogs_.SetNextFileNames({folder_.File("out/release.exe")});
    Click("btPack");
  };
  TReleaseInfo record = window_->Record();
  record.edFileName = "My_App";
  window_->ApplyRecord(record);
  pack();
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Information|Archive created successful\n" +
                                                       folder_.File("out/" + archive + ".zip")});
  const std::string zip = folder_.Read("out/" + archive + ".zip");
  char crc[9];
  std::snprintf(
      crc, sizeof crc, "%08X",
      static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(zip.data()), static_cast<uInt>(zip.size()))));
  const std::string sfv = folder_.Read("out/" + archive + ".sfv");
  EXPECT_EQ(sfv.substr(sfv.find("\r\n") + 2), archive + ".zip " + crc + "\r\n");

  // Unticked, Pack writes no SFV, and the one there, which described the
  // archive replaced, goes with a line in the success box; close keeps the
  // choice.
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
  EXPECT_FALSE(option->isChecked());
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  folder_.Write("out/release.exe", "another exe");
  pack();
  EXPECT_NE(folder_.Read("out/" + archive + ".zip"), zip);
  EXPECT_FALSE(FileExists(folder_.File("out/" + archive + ".sfv")));
  ASSERT_FALSE(dialogs_.Boxes().empty());
  EXPECT_EQ(dialogs_.Boxes().back(), "Information|Archive created successful\n" +
                                         folder_.File("out/" + archive + ".zip") + "\n\n" + archive +
                                         ".sfv described the archive replaced and was removed.");
  dialogs_.SetNextAnswer(MessageAnswer::No);  // the record typed is not kept
  window_->close();
  EXPECT_EQ(IniFile(SettingsPath()).ReadString("Options", "WriteSfv", "?"), "0");
}

}  // namespace
}  // namespace varnock::test
