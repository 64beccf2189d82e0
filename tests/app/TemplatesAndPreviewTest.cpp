// Loading templates into the preview pages and rendering the previews: the
// window gives the same bytes as the core renders for the same record.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/CharsetGroup.h"
#include "app/PreviewMemo.h"
#include "app/QtText.h"
#include "render/Render.h"

using namespace std::string_literals;

namespace varnock::test {
namespace {

// Returns the object name of the page shown in the "PageControl" tab widget, so checks can name
// pages instead of counting tab indexes.
QString CurrentPage(const TfmMain& window) {
  return window.findChild<QTabWidget*>("PageControl")->currentWidget()->objectName();
}

// One row per load button: the dialog name, title and folder the file request must carry, the page
// a good load must switch to, and whether the NFO or the DIZ memo and template are the ones
// checked.
struct LoadCase {
  const char* button;
  const char* dialog;
  const char* title;
  const char* folder;
  const char* page;
  bool nfo;
};

const LoadCase kLoadCases[] = {
    {"btLoadNFO", "OpenNFO", "Load NFO template", "Templates/NFO", "pageNFOPreview", true},
    {"btLoadDIZ", "OpenDIZ", "Load DIZ template", "Templates/DIZ", "pageDIZPreview", false},
};

TEST_F(WindowTest, LoadTemplateSwitchesToItsPageCancelAndBadFileChangeNothing) {
  // The file ends lines with a lone LF, with CRLF and with a lone CR, and holds a NUL; the "s"
  // literal keeps the bytes after the NUL in the written file.
  folder_.Write("any.name", "one\ntwo\r\nthree\r\xB0\xDB{A}\0cut off"s);
  // Each of the three breaks ends a line, and nothing from the NUL on is among the loaded lines.
  const LineList loaded = {"one", "two", "three", "\xB0\xDB{A}"};
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.button);
    // Each round opens a fresh window and, at its end, resets it and clears the dialog records, so
    // index 0 of the requests and messages always belongs to this round.
    Open();
    auto* button = Find<QToolButton>(c.button);
    PreviewMemo* memo = c.nfo ? window_->NfoPreview() : window_->DizPreview();
    const LineList& templ = c.nfo ? window_->Session().NfoTemplate() : window_->Session().DizTemplate();

    // A cancelled dialog still records exactly one request, and the window stays on the page it
    // opened with.
    dialogs_.SetNextFileName(std::nullopt);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
    const FileDialogRequest& request = dialogs_.FileRequests()[0];
    EXPECT_EQ(request.name, c.dialog);
    EXPECT_EQ(request.title, c.title);
    EXPECT_EQ(request.folder, folder_.File(c.folder));
    EXPECT_EQ(request.filter, "ASCII Templates (*.asc);;All files (*)");
    EXPECT_EQ(CurrentPage(*window_), "pageReleaseInfo");

    dialogs_.SetNextFileName(folder_.File("any.name"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(templ, loaded);
    // The memo's bytes are the loaded lines joined with CRLF, whatever break each had in the file.
    EXPECT_EQ(memo->Bytes(), JoinLinesCrLf(loaded));
    EXPECT_EQ(CurrentPage(*window_), c.page);

    // A typed name of a missing file: reported, nothing changes.
    window_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
    // Text typed by hand before the failing load shows that a load that cannot open its file
    // leaves the memo alone.
    memo->setPlainText("edited by hand");
    dialogs_.SetNextFileName(folder_.File("missing.asc"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].caption, "Varnock");
    // Only the start of the message is fixed; with the check below it must begin with this
    // sentence and end with a full stop.
    EXPECT_EQ(dialogs_.Messages()[0].text.rfind("Cannot open file \"" + folder_.File("missing.asc") + "\".", 0), 0u);
    EXPECT_EQ(dialogs_.Messages()[0].text.back(), '.');
    EXPECT_EQ(templ, loaded);
    EXPECT_EQ(memo->toPlainText(), "edited by hand");
    // Index 1 is the team page set above; a failed load does not switch to the preview page.
    EXPECT_EQ(CurrentPage(*window_), "pageTeamInfo");
    window_.reset();
    dialogs_.ClearRecords();
  }
}

class PreviewTest : public WindowTest {
 protected:
  // Shipped data and templates are copied in before any window opens, so Open finds both templates
  // and the asserts below can require them non-empty.
  void SetUp() override {
    CopyShippedData();
    CopyShippedTemplates();
  }
  // One button renders both passes; the tests check the NFO and the DIZ memo after this single
  // click.
  void Preview() { QTest::mouseClick(Find<QToolButton>("btPreviewNFO"), Qt::LeftButton); }
};

TEST_F(PreviewTest, BothPagesHoldExactlyWhatTheCoreRendersForEitherCharset) {
  Open();
  ASSERT_FALSE(window_->Session().NfoTemplate().empty());
  ASSERT_FALSE(window_->Session().DizTemplate().empty());
  auto* appName = Find<QLineEdit>("edAppName");
  appName->setText(QString::fromUtf8("Программа 2"));
  QTest::keyClick(appName, Qt::Key_End);
  // Item -1 leaves no charset chosen; the mapping below expects it to render like item 1, in
  // CP866, and only item 0 gives Windows-1251.
  for (const int item : {1, 0, -1}) {
    SCOPED_TRACE(item);
    Find<CharsetGroup>("rgrCharset")->SelectItem(item);
    // Starting from page 0 lets the page check below show that Preview itself switches to the NFO
    // preview.
    window_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(0);
    Preview();
    // The expected text is rendered by the core from the same templates and the record the window
    // holds after the click, so any difference comes from the window.
    const TReleaseInfo record = window_->Record();
    const Charset charset = item == 0 ? Charset::Cp1251 : Charset::Cp866;
    const CodePage page = item == 0 ? CodePage::Cp1251 : CodePage::Cp866;
    const LineList nfo = RenderTemplate(window_->Session().NfoTemplate(), TemplateKind::Nfo, record, charset);
    const LineList diz = RenderTemplate(window_->Session().DizTemplate(), TemplateKind::Diz, record, charset);
    EXPECT_EQ(window_->NfoPreview()->Bytes(), JoinLinesCrLf(nfo));
    EXPECT_EQ(window_->DizPreview()->Bytes(), JoinLinesCrLf(diz));
    EXPECT_EQ(window_->NfoPreview()->DisplayCodePage(), page);
    EXPECT_EQ(window_->DizPreview()->DisplayCodePage(), page);
    EXPECT_EQ(CurrentPage(*window_), "pageNFOPreview");
    // What is shown is the bytes decoded with the display code page.
    EXPECT_EQ(window_->NfoPreview()->toPlainText(), MemoTextFromBytes(JoinLinesCrLf(nfo), page));
  }
  // None of the three charsets made a render fail.
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// A text of several lines pasted into a one-line box is one line in the
// notes: each break a space, the frame of every line whole.
TEST_F(PreviewTest, ALineBreakPastedIntoAOneLineBoxIsASpaceInTheNotes) {
  Open();
  auto* appName = Find<QLineEdit>("edAppName");
  auto* teamName = Find<QComboBox>("cbTeamName")->lineEdit();
  appName->clear();
  QApplication::clipboard()->setText(QStringLiteral("Sample\r\nEditor"));
  appName->paste();
  teamName->clear();
  QApplication::clipboard()->setText(QStringLiteral("Northern\nLights"));
  teamName->paste();
  // The one-line box keeps the pasted break, so the single line in the preview comes from turning
  // breaks into spaces and not from the box.
  ASSERT_NE(appName->text().indexOf(QLatin1Char('\n')), -1) << "the box takes the break as pasted";
  Preview();
  // Expected: the window's own record with each break replaced by a space, rendered in CP866 as no
  // charset was picked.
  TReleaseInfo spaced = window_->Record();
  spaced.edAppName = "Sample Editor";
  spaced.cbTeamName = "Northern Lights";
  const LineList nfo = RenderTemplate(window_->Session().NfoTemplate(), TemplateKind::Nfo, spaced, Charset::Cp866);
  EXPECT_EQ(window_->NfoPreview()->Bytes(), JoinLinesCrLf(nfo));
  EXPECT_NE(window_->NfoPreview()->Bytes().find("Sample Editor"), std::string::npos);
  EXPECT_NE(window_->NfoPreview()->Bytes().find("Northern Lights"), std::string::npos);
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// The button loads the failing template text, box is the whole expected message, and nfo says
// which pass must fail.
struct FailedPassCase {
  const char* button;
  std::string templateText;
  const char* box;
  bool nfo;
};

// A pass that fails says the preview's sentence and, on its own line, why;
// its page keeps what it held and the other pass still renders.
TEST_F(PreviewTest, AFailedPassSaysWhyAndFailsThatPassOnly) {
  std::string longTemplate;
  // From 0 to 100000 inclusive gives 100001 lines, one past the limit the message names.
  for (int i = 0; i <= 100000; ++i) longTemplate += "line\r\n";
  const FailedPassCase cases[] = {
      {"btLoadNFO", "Intro {A}\r\n{N}", "Can't create NFO preview!\nblock placeholder {N} on the last line", true},
      {"btLoadNFO", longTemplate, "Can't create NFO preview!\nthe template has more than 100000 lines", true},
      {"btLoadDIZ", longTemplate, "Can't create DIZ preview!\nthe template has more than 100000 lines", false},
  };
  for (const FailedPassCase& c : cases) {
    SCOPED_TRACE(c.box);
    Open();
    folder_.Write("failing.asc", c.templateText);
    dialogs_.SetNextFileName(folder_.File("failing.asc"));
    QTest::mouseClick(Find<QToolButton>(c.button), Qt::LeftButton);
    PreviewMemo* failing = c.nfo ? window_->NfoPreview() : window_->DizPreview();
    failing->setPlainText("typed before");
    // Page 3 is shown before the click, so the check at the end proves even a failed pass still
    // switches to the NFO preview.
    window_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(3);
    // Counting first means exactly one new box must come from Preview, whatever the load did.
    const size_t boxesBefore = dialogs_.Messages().size();
    Preview();

    ASSERT_EQ(dialogs_.Messages().size(), boxesBefore + 1);
    const ScriptedDialogs::Message& box = dialogs_.Messages().back();
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(failing->toPlainText(), "typed before");
    // The pass that did not fail must hold the core's render of its own template, in CP866.
    const LineList other =
        RenderTemplate(c.nfo ? window_->Session().DizTemplate() : window_->Session().NfoTemplate(),
                       c.nfo ? TemplateKind::Diz : TemplateKind::Nfo, window_->Record(), Charset::Cp866);
    EXPECT_EQ((c.nfo ? window_->DizPreview() : window_->NfoPreview())->Bytes(), JoinLinesCrLf(other));
    EXPECT_EQ(CurrentPage(*window_), "pageNFOPreview");
  }
}

TEST_F(WindowTest, PreviewMemoKeepsEveryByteAndItsBytesAcrossCodePages) {
  Open();
  std::string all;
  // Bytes 1 to 255 but CR and LF, so the first line holds every other byte value and the CRLF
  // joins stay the only breaks.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') {
      all += static_cast<char>(byte);
    }
  }
  // An empty middle line and spaces around the high bytes show that empty lines and edge spaces
  // survive as bytes.
  const LineList lines = {all, "", "  \xFF\xA0 "};
  PreviewMemo* memo = window_->NfoPreview();
  // Setting lines after each code page change, back and forth, must always give back the same
  // bytes.
  for (const CodePage page : {CodePage::Cp866, CodePage::Cp1251, CodePage::Cp866}) {
    memo->SetCodePage(page);
    memo->SetLines(lines);
    EXPECT_EQ(memo->Bytes(), JoinLinesCrLf(lines));
  }
  // Changing the code page shows the same bytes differently.
  memo->SetCodePage(CodePage::Cp1251);
  EXPECT_EQ(memo->Bytes(), JoinLinesCrLf(lines));
  // The check relies on each earlier byte giving one character, so the byte's index in the first
  // line is also its index in the shown text.
  const auto at = static_cast<qsizetype>(all.find('\x80'));
  EXPECT_EQ(memo->toPlainText().at(at), QChar(u'\u0402'));
  memo->SetCodePage(CodePage::Cp866);
  EXPECT_EQ(memo->toPlainText().at(at), QChar(u'\u0410'));
  // An empty list gives no bytes, not a lone CRLF.
  memo->SetLines({});
  EXPECT_EQ(memo->Bytes(), "");
}

}  // namespace
}  // namespace varnock::test
