// After Preview: the layout and lost-character notes under the preview
// pages, and "Save as PNG..." from a page's context menu.
#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

#include "WindowFixture.h"
#include "app/PreviewMemo.h"
#include "app/PreviewPage.h"
#include "app/QtText.h"
#include "png/PsfFont.h"
#include "png/TextPicture.h"
#include "render/Render.h"

namespace varnock::test {
namespace {

class PreviewNotesTest : public WindowTest {
 protected:
  void SetUp() override {
    CopyShippedData();
    CopyShippedTemplates();
  }
  void Preview() { QTest::mouseClick(Find<QToolButton>("btPreviewNFO"), Qt::LeftButton); }
  void LoadTemplate(const char* button, const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
    dialogs_.SetNextFileName(folder_.File(name));
    QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton);
  }
  // The note as shown, empty while the label is hidden.
  QString Note(const char* label) {
    auto* note = Find<QLabel>(label);
    return note->isHidden() ? QString() : note->text();
  }
};

TEST_F(PreviewNotesTest, NotesShowExactlyWhenTheLayoutBreaksOrCharactersAreLost) {
  Open();
  // The shipped templates with the shipped record fit their viewers.
  Preview();
  EXPECT_EQ(Note("lbNFOPreviewNote"), "");
  EXPECT_EQ(Note("lbDIZPreviewNote"), "");

  // The team name runs one column past 80 on lines 2 and 3 only.
  const std::string pad(73, ' ');
  LoadTemplate("btLoadNFO", "wide.asc",
               std::string(70, ' ') + "{T}.....\r\n" + pad + "{T}\r\n" + pad + "{T}..\r\n" + pad + "{O}\r\n");
  std::string diz;
  for (int i = 0; i < 12; ++i) diz += (i < 2 ? std::string(46, '\xB1') : "{A}") + "\r\n";
  LoadTemplate("btLoadDIZ", "long.diz", diz);
  Find<QComboBox>("cbTeamName")->setEditText(QStringLiteral("ABCDEFGH"));
  Find<QComboBox>("cbOS")->setEditText(QStringLiteral("Win"));
  Preview();
  EXPECT_EQ(Note("lbNFOPreviewNote"), "NFO: 2 lines wider than 80 columns (lines 2, 3)");
  EXPECT_EQ(Note("lbDIZPreviewNote"), "DIZ: 12 lines (10 expected); 2 lines wider than 45 columns (lines 1, 2)");
  // The notes leave the text exactly as rendered.
  const LineList nfo =
      RenderTemplate(window_->Session().NfoTemplate(), TemplateKind::Nfo, window_->Record(), Charset::Cp866);
  EXPECT_EQ(window_->NfoPreview()->Bytes(), JoinLinesCrLf(nfo));
  EXPECT_EQ(nfo[1].size(), 81u);

  // Characters Windows-1251 lacks: named once, on the NFO page, whatever
  // the fields feed; "?" typed as such and Cyrillic are no loss.
  Find<QLineEdit>("edAppName")->setText(QString::fromUtf8("Proga \u2713 2"));
  Find<QPlainTextEdit>("memGreets")->setPlainText(QString::fromUtf8("Привет?\nall \u65E5\u672C"));
  Find<QPlainTextEdit>("memDesc")->setPlainText(QString::fromUtf8("Описание?\n\u20AC \u2116 line two"));
  Preview();
  EXPECT_EQ(
      Note("lbNFOPreviewNote"),
      "NFO: 2 lines wider than 80 columns (lines 2, 3). Typed characters that Windows-1251 lacks became \"?\" in: "
      "Name {A}, Greetings {G}. Characters that CP866 lacks became \"\u2302\" (byte 0x7F) in: Release iNFO {N}");
  EXPECT_EQ(Note("lbDIZPreviewNote"), "DIZ: 12 lines (10 expected); 2 lines wider than 45 columns (lines 1, 2)");
  EXPECT_NE(window_->DizPreview()->Bytes().find("Proga ? 2"), std::string::npos);

  // Fitting templates: the NFO note is about the lost characters alone; a
  // loaded template shows no note until the next Preview.
  LoadTemplate("btLoadNFO", "fits.asc", "{A}\r\n");
  EXPECT_EQ(Note("lbNFOPreviewNote"), "");
  Find<QPlainTextEdit>("memDesc")->setPlainText(QStringLiteral("plain"));
  Preview();
  EXPECT_EQ(Note("lbNFOPreviewNote"),
            "Typed characters that Windows-1251 lacks became \"?\" in: Name {A}, Greetings {G}");
  LoadTemplate("btLoadDIZ", "fits.diz", "{A}\r\n");
  EXPECT_EQ(Note("lbDIZPreviewNote"), "");
  Find<QLineEdit>("edAppName")->setText(QStringLiteral("Plain"));
  Find<QPlainTextEdit>("memGreets")->clear();
  Preview();
  EXPECT_EQ(Note("lbNFOPreviewNote"), "");
  EXPECT_EQ(Note("lbDIZPreviewNote"), "");
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// On the CP866 path every converted field that holds a character CP866
// lacks is named; the release size is written as typed, and the Windows-1251
// path loses none of them.
TEST_F(PreviewNotesTest, CharactersTheDosPageLacksAreNamed) {
  Open();
  LoadTemplate("btLoadNFO", "fits.asc", "{A}\r\n");
  const QString quoted = QString::fromUtf8("\u00ABHello\u00BB \u2014 \u21161");
  Find<QLineEdit>("edAppName")->setText(quoted);
  Find<QComboBox>("cbTeamName")->setEditText(QString::fromUtf8("\u2116 7 \u0401\u0451"));  // CP866 has these
  Find<QComboBox>("cbReleaseSize")->setEditText(QString::fromUtf8("\u00AB1\u00BB"));
  Find<QPlainTextEdit>("memGreets")->setPlainText(QString::fromUtf8("to all \u2122"));
  Preview();
  EXPECT_EQ(Note("lbNFOPreviewNote"),
            "Characters that CP866 lacks became \"\u2302\" (byte 0x7F) in: Name {A}, Greetings {G}");
  EXPECT_EQ(window_->NfoPreview()->Bytes(),
            "   \x7FHello\x7F \x7F \xFC"
            "1\r\n");

  window_->findChild<QWidget*>(QStringLiteral("rgrCharset"))->findChildren<QAbstractButton*>()[0]->click();
  Preview();
  EXPECT_EQ(Note("lbNFOPreviewNote"), "");
}

// The previews show 0x7F and the control bytes as a DOS screen does, and
// give back every byte as it was.
TEST_F(PreviewNotesTest, PreviewsShowScreenGlyphsAndKeepEveryByte) {
  Open();
  PreviewMemo* memo = window_->NfoPreview();
  memo->SetLines({"\x01\x7F\x09x\x1F"});
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("\u263A\u2302\u25CBx\u25BC\n"));
  std::string all;
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '\r' && byte != '\n') all += static_cast<char>(byte);
  for (const CodePage page : {CodePage::Cp866, CodePage::Cp1251, CodePage::Cp437}) {
    memo->SetCodePage(page);
    memo->SetLines({all, "second"});
    EXPECT_EQ(memo->Bytes(), all + "\r\nsecond\r\n");
  }
}

// "DOS page:" CP437 writes the values in CP437 and shows the notes' bytes
// through it, in the preview and in its picture; it rests while the
// charset is Windows-1251, and CP866 is back where it was.
// Choosing another DOS page or charset shows the previews' bytes through
// the page it names at once, without a Preview; an edit made in a preview
// stays, and a picture shown gives way to the text it no longer matches.
TEST_F(PreviewNotesTest, TheDosPageAndTheCharsetRedrawThePreviewsAtOnceKeepingEdits) {
  Open();
  auto* dosPage = Find<QComboBox>("cbDosPage");
  auto* charset = window_->findChild<QWidget*>(QStringLiteral("rgrCharset"));
  // A box corner and a letter: "╔é" in CP437, "╔В" in CP866, "Й‚" in 1251.
  LoadTemplate("btLoadNFO", "art.asc", "\xC9\x82\r\n");
  LoadTemplate("btLoadDIZ", "art.diz", "\xC9\x82\r\n");
  PreviewMemo* nfo = window_->NfoPreview();
  PreviewMemo* diz = window_->DizPreview();
  ASSERT_EQ(nfo->DisplayCodePage(), CodePage::Cp866);
  // An edit by hand, typed at the end of the DIZ preview.
  diz->moveCursor(QTextCursor::End);
  diz->insertPlainText(QStringLiteral("ok"));
  const std::string nfoBytes = nfo->Bytes();
  const std::string dizBytes = diz->Bytes();
  ASSERT_EQ(dizBytes, "\xC9\x82\r\nok");
  Find<QToolButton>("tbNFOPreviewPicture")->click();
  ASSERT_TRUE(window_->NfoPage().ShowingPicture());

  const struct {
    const char* what;
    std::function<void()> change;
    CodePage page;
    const char* shown;
  } steps[] = {
      {"CP437 chosen", [&] { dosPage->setCurrentIndex(1); }, CodePage::Cp437, "\u2554\u00E9\n"},
      {"cp1251 (Windows) chosen", [&] { charset->findChildren<QAbstractButton*>()[0]->click(); }, CodePage::Cp1251,
       "\u0419\u201A\n"},
      {"cp866 (DOS) chosen again, in CP437", [&] { charset->findChildren<QAbstractButton*>()[1]->click(); },
       CodePage::Cp437, "\u2554\u00E9\n"},
      {"CP866 chosen", [&] { dosPage->setCurrentIndex(0); }, CodePage::Cp866, "\u2554\u0412\n"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(nfo->DisplayCodePage(), step.page);
    EXPECT_EQ(diz->DisplayCodePage(), step.page);
    EXPECT_EQ(nfo->toPlainText(), QString::fromUtf8(step.shown));
    EXPECT_EQ(diz->toPlainText(), QString::fromUtf8(step.shown) + QStringLiteral("ok"));
    EXPECT_EQ(nfo->Bytes(), nfoBytes);
    EXPECT_EQ(diz->Bytes(), dizBytes);
    EXPECT_FALSE(window_->NfoPage().ShowingPicture());
  }
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(PreviewNotesTest, TheDosPageCp437ConvertsTheValuesAndShowsTheBytesThroughIt) {
  Open();
  auto* dosPage = Find<QComboBox>("cbDosPage");
  auto* charset = window_->findChild<QWidget*>(QStringLiteral("rgrCharset"));
  ASSERT_EQ(dosPage->currentText(), "CP866");
  EXPECT_TRUE(dosPage->isEnabled());
  charset->findChildren<QAbstractButton*>()[0]->click();
  EXPECT_FALSE(dosPage->isEnabled()) << "cp1251 (Windows) chosen";
  charset->findChildren<QAbstractButton*>()[1]->click();
  EXPECT_TRUE(dosPage->isEnabled());
  dosPage->setCurrentIndex(1);
  ASSERT_EQ(dosPage->currentText(), "CP437");

  // é ß ½ and a box corner drawn in CP437; loaded, it shows so at once.
  LoadTemplate("btLoadNFO", "cp437.asc", "\x82\xE1\xAB \xC9\xCD {T}\r\n");
  PreviewMemo* memo = window_->NfoPreview();
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("\u00E9\u00DF\u00BD \u2554\u2550 {T}\n"));
  Find<QComboBox>("cbTeamName")->setEditText(QString::fromUtf8("Caf\u00E9 \u03A9 \u0416"));
  Preview();
  EXPECT_EQ(memo->Bytes(), "\x82\xE1\xAB \xC9\xCD Caf\x82 \xEA \x7F\r\n");
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("\u00E9\u00DF\u00BD \u2554\u2550 Caf\u00E9 \u03A9 \u2302\n"));
  EXPECT_EQ(Note("lbNFOPreviewNote"), "Characters that CP437 lacks became \"\u2302\" (byte 0x7F) in: Team Name {T}");
  ASSERT_EQ(memo->DisplayCodePage(), CodePage::Cp437);

  // The picture draws the same bytes through CP437.
  const std::unique_ptr<QMenu> menu = memo->MakeContextMenu(QPoint(1, 1));
  dialogs_.SetNextFileName(folder_.File("nfo.png"));
  menu->findChild<QAction*>("actSaveAsPng")->trigger();
  std::string fontNote;
  const PictureFont font = ChoosePictureFont(PictureLook::Vga, kScreenFontPath, fontNote);
  const LineList shown = SplitLines(memo->Bytes());
  EXPECT_TRUE(folder_.Read("nfo.png") == TextPicturePng(shown, CodePage::Cp437, font));
  EXPECT_FALSE(folder_.Read("nfo.png") == TextPicturePng(shown, CodePage::Cp866, font));

  dosPage->setCurrentIndex(0);
  Preview();
  EXPECT_EQ(memo->Bytes(), "\x82\xE1\xAB \xC9\xCD Caf? ? \x86\r\n");
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("\u0412\u0441\u043B \u2554\u2550 Caf? ? \u0416\n"));
}

TEST_F(PreviewNotesTest, SaveAsPngDrawsThePageAsShownAndAsksBeforeReplacing) {
  Open();
  Preview();
  PreviewMemo* memo = window_->DizPreview();
  memo->setPlainText(memo->toPlainText() + QStringLiteral("typed by hand, a line longer than the rest of the DIZ"));
  const LineList shown = SplitLines(memo->Bytes());
  size_t columns = 0;
  for (const std::string& line : shown) columns = std::max(columns, line.size());

  const auto saveAsPng = [&] {
    const std::unique_ptr<QMenu> menu = memo->MakeContextMenu(QPoint(1, 1));
    QAction* entry = menu->findChild<QAction*>("actSaveAsPng");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Save as PNG...");
    entry->trigger();
  };
  const std::string path = folder_.File("diz.png");
  dialogs_.SetNextFileName(path);
  saveAsPng();
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].name, "SavePictureDlg");
  EXPECT_EQ(dialogs_.FileRequests()[0].folder, window_->Session().OutputFolder());
  EXPECT_EQ(dialogs_.FileRequests()[0].filter, "PNG image (*.png);;All files (*)");
  // Drawn in the session's look, the VGA font unless another was chosen.
  std::string fontNote;
  const PictureFont font = ChoosePictureFont(PictureLook::Vga, kScreenFontPath, fontNote);
  const std::string picture = folder_.Read("diz.png");
  EXPECT_TRUE(picture == TextPicturePng(shown, memo->DisplayCodePage(), font));
  QImage image;
  ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(picture), "PNG"));
  const TextPictureCell cell = PictureCell(font);
  EXPECT_EQ(cell.width, 8);
  EXPECT_EQ(image.size(), QSize(static_cast<int>(columns) * cell.width, static_cast<int>(shown.size()) * cell.height));
  EXPECT_TRUE(dialogs_.Messages().empty());

  // An existing file: No keeps it, Yes replaces it; cancelling asks nothing.
  folder_.Write("diz.png", "keep me");
  dialogs_.SetNextFileName(path);
  dialogs_.SetNextAnswer(MessageAnswer::No);
  saveAsPng();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "File diz.png already exist. Overwrite?");
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Warning");
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(folder_.Read("diz.png"), "keep me");
  dialogs_.SetNextFileName(path);
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  saveAsPng();
  EXPECT_TRUE(folder_.Read("diz.png") == picture);
  dialogs_.SetNextFileName(std::nullopt);
  saveAsPng();
  EXPECT_EQ(dialogs_.Messages().size(), 2u);

  // A folder that cannot take the file: the generic report, nothing else.
  dialogs_.SetNextFileName(folder_.File("no such folder/diz.png"));
  saveAsPng();
  ASSERT_EQ(dialogs_.Messages().size(), 3u);
  EXPECT_EQ(dialogs_.Messages()[2].caption, "Varnock");
}

}  // namespace
}  // namespace varnock::test
