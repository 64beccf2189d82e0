// The window's frame and components, scrolling by keys and wheel, the
// status bar's hint, clock and date, and the About page.
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "VarnockVersion.h"
#include "WindowFixture.h"
#include "app/AboutPage.h"
#include "app/ClockFormat.h"
#include "app/MainStatusBar.h"
#include "app/PreviewMemo.h"
#include "app/QtText.h"

namespace varnock::test {
namespace {

TEST_F(WindowTest, WindowHasEveryComponentAFixedSizeAndNoMaximise) {
  TfmMain& window = Open();
  EXPECT_EQ(window.objectName(), "TfmMain");
  // The two literals join at compile time, so VARNOCK_VERSION has to expand to a string literal.
  EXPECT_EQ(window.windowTitle(), "Varnock v" VARNOCK_VERSION);
  // The frame geometry takes in the title bar and borders, so this is the outer size of the window
  // and not its client area.
  EXPECT_EQ(window.frameGeometry().size(), QSize(584, 555));
  // With equal minimum and maximum sizes the window cannot be resized, which goes with the missing
  // maximise button checked below.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  for (const char* name :
       {"CoolBar",        "ToolBar",       "btOpenProject", "btSaveProject",   "btLoadNFO",    "btLoadDIZ",
        "btPreviewNFO",   "btSave",        "btPack",        "btExit",          "btAbout",      "btSeparator1",
        "btSeparator2",   "btSeparator3",  "PageControl",   "pageReleaseInfo", "pageTeamInfo", "pageNFOPreview",
        "pageDIZPreview", "pageAbout",     "edAppName",     "edCopyright",     "edURL",        "cbTeamName",
        "cbSupplied",     "cbCracked",     "cbPackaged",    "cbReleaseType",   "cbProtection", "cbOS",
        "dtReleaseDate",  "cbReleaseSize", "edFileName",    "edFileNameType",  "cbSuffix",     "memDesc",
        "memInstall",     "memTeamInfo",   "memGreets",     "edInsteadSpace",  "chkLowerCase", "rgrCharset",
        "memNFOPreview",  "memDIZPreview", "memAbout",      "StatusBar"}) {
    // findChild searches every descendant by object name; streaming the name tells which one is
    // missing when the check fails.
    EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
  }
  // These are looked up as QObject because they do not need to be widgets.
  for (const char* name : {"ImageList_Normal", "ImageList_Hot", "Timer"}) {
    EXPECT_NE(window.findChild<QObject*>(name), nullptr) << name;
  }
  auto* tabs = Find<QTabWidget>("PageControl");
  // A single "&" in a tab caption marks a mnemonic, so the raw tab text holds "&&" to show one
  // ampersand.
  const QStringList captions = {"Release Information", "Team Info && Options", "NFO Preview", "DIZ Preview", "About"};
  // An ASSERT here stops the test before the loop could index past the end of captions.
  ASSERT_EQ(tabs->count(), captions.size());
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_EQ(tabs->tabText(i), captions[i]);
  }
  // Every tool button shows an image, and a different one under the mouse.
  auto* preview = Find<QToolButton>("btPreviewNFO");
  EXPECT_EQ(preview->text(), "3. Preview");
  EXPECT_EQ(preview->toolTip(), "Make NFO & DIZ preview");
  const QImage normal = preview->icon().pixmap(24, QIcon::Normal).toImage();
  // QIcon::Active is the mode asked for the hot image; the two pixmaps of the same size have to
  // differ.
  const QImage hot = preview->icon().pixmap(24, QIcon::Active).toImage();
  EXPECT_FALSE(normal.isNull());
  EXPECT_NE(normal, hot);
  EXPECT_NE(normal, QImage(24, 24, normal.format()));
}

TEST_F(WindowTest, TabMovesThroughTheRecordInItsOrder) {
  Open();
  const char* const order[] = {"edAppName",     "edCopyright",   "edURL",         "cbTeamName",     "cbSupplied",
                               "cbCracked",     "cbPackaged",    "cbReleaseType", "cbProtection",   "cbOS",
                               "dtReleaseDate", "cbReleaseSize", "edFileName",    "edFileNameType", "memDesc",
                               "memInstall",    "cbSuffix"};
  QWidget* widget = Find<QWidget>(order[0]);
  // Each step starts from the widget matched last, so an out-of-order box fails at the first place
  // it appears.
  for (size_t i = 1; i < std::size(order); ++i) {
    QWidget* next = widget->nextInFocusChain();
    // Inner parts (a combo box's line edit) sit between the named boxes.
    while (next->objectName().isEmpty() || !next->objectName().startsWith(QString::fromLatin1(order[i]).left(2))) {
      next = next->nextInFocusChain();
    }
    EXPECT_EQ(next->objectName(), order[i]);
    widget = next;
  }
}

class ScrollTest : public WindowTest {
 protected:
  void SetUp() override {
    Open();
    LineList lines;
    // Four hundred lines give both previews far more than one page of room, so no step below is
    // held back by the end.
    for (int i = 0; i < 400; ++i) {
      lines.push_back("line " + std::to_string(i));
    }
    window_->NfoPreview()->SetLines(lines);
    window_->DizPreview()->SetLines(lines);
  }
  // In the previews one Down moves this value by 1, so it counts lines there; in the About box's
  // QTextEdit it counts pixels.
  int Position(QAbstractScrollArea* box) const { return box->verticalScrollBar()->value(); }
  void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The keys come in as int so the braced list in the test can hold them; keyClick delivers a
    // press and a release to the target.
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  void Wheel(QWidget* target, int delta) {
    // angleDelta (0, delta) is a vertical turn in eighths of a degree: 120 is one usual notch, and
    // a negative value scrolls down. pixelDelta is left empty.
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Each event gets a later timestamp than the one before, starting just above 1000.
    event.setTimestamp(++timestamp_);
    // sendEvent delivers the event at once, so the scroll position can be read on the next line.
    QApplication::sendEvent(target, &event);
  }
  quint64 timestamp_ = 1000;
};

TEST_F(ScrollTest, KeysScrollTheShownPreviewFromAnyControlOnce) {
  auto* tabs = Find<QTabWidget>("PageControl");
  PreviewMemo* nfo = window_->NfoPreview();
  // On the record page the keys are left alone.
  Press(Find<QWidget>("edAppName"), Qt::Key_Down);
  Press(Find<QWidget>("edAppName"), Qt::Key_PageDown);
  // Index 0 is the record page, so neither key moves the NFO preview.
  EXPECT_EQ(Position(nfo), 0);

  // Index 2 is "NFO Preview" in the captions checked above.
  tabs->setCurrentIndex(2);
  // The tab bar passes Down on to its parents: still one line, not several.
  QWidget* elsewhere = tabs->tabBar();
  Press(elsewhere, Qt::Key_Down);
  EXPECT_EQ(Position(nfo), 1);
  // Ctrl+Down also moves by one line, from 1 to 2.
  Press(elsewhere, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Position(nfo), 2);
  const int page = nfo->verticalScrollBar()->pageStep();
  EXPECT_GT(page, 1);
  // The box pages as a click beside its scroll bar's slider does: by its
  // visible lines, give or take the partly visible last one. One page.
  Press(elsewhere, Qt::Key_PageDown);
  // With a page step of 20, the position after PageDown must lie between 21 and 23.
  EXPECT_GE(Position(nfo), 2 + page - 1);
  EXPECT_LE(Position(nfo), 2 + page + 1);
  Press(elsewhere, Qt::Key_PageUp);
  // Going back one page from that range gives 1 to 3, whatever the partly visible line added.
  EXPECT_GE(Position(nfo), 1);
  EXPECT_LE(Position(nfo), 3);
  const int before = Position(nfo);
  for (const int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right}) {
    Press(Find<QWidget>("StatusBar"), key);
  }
  EXPECT_EQ(Position(nfo), before);
  // The DIZ preview is not the shown page, so none of the keys above reach it.
  EXPECT_EQ(Position(window_->DizPreview()), 0);

  // The box itself with the focus: scrolled by the window and the caret moves.
  tabs->setCurrentIndex(3);
  PreviewMemo* diz = window_->DizPreview();
  Press(diz, Qt::Key_Down);
  // GE, because the window's scroll and the caret's own move may both act; block number 1 shows
  // the caret went down one line.
  EXPECT_GE(Position(diz), 1);
  EXPECT_EQ(diz->textCursor().blockNumber(), 1);
}

TEST_F(ScrollTest, AWheelNotchScrollsThreeLinesOnTheAboutPage) {
  auto* tabs = Find<QTabWidget>("PageControl");
  // Index 4 is the About page.
  tabs->setCurrentIndex(4);
  QTextEdit* about = Find<QTextEdit>("memAbout");
  // The About box scrolls by pixels; three lines are three line heights.
  const int threeLines = 3 * about->fontMetrics().lineSpacing();
  // The room is checked first so that two three-line steps are never clamped at the scroll bar's
  // maximum.
  ASSERT_GT(about->verticalScrollBar()->maximum(), 2 * threeLines);
  QWidget* statusBar = Find<QWidget>("StatusBar");
  Wheel(statusBar, -120);
  EXPECT_EQ(Position(about), threeLines);
  Wheel(statusBar, 120);
  EXPECT_EQ(Position(about), 0);
  // Half notches add up to one.
  Wheel(statusBar, -60);
  EXPECT_EQ(Position(about), 0);
  Wheel(statusBar, -60);
  EXPECT_EQ(Position(about), threeLines);

  // On the record page a notch scrolls nothing: the About box keeps its position and the NFO
  // preview stays at 0.
  tabs->setCurrentIndex(0);
  Wheel(statusBar, -120);
  EXPECT_EQ(Position(about), threeLines);
  EXPECT_EQ(Position(window_->NfoPreview()), 0);
}

// A turn over the box itself, as Qt delivers it: to the viewport, which
// hands it to the scroll bar. Three lines a notch, not the box's own three
// on top (nor the window's twice), unless the box has the focus.
TEST_F(ScrollTest, AWheelNotchOverTheBoxScrollsItThreeLines) {
  auto* tabs = Find<QTabWidget>("PageControl");
  tabs->setCurrentIndex(4);
  auto* about = Find<QTextEdit>("memAbout");
  const int threeLines = 3 * about->fontMetrics().lineSpacing();
  Wheel(about->viewport(), -120);
  EXPECT_EQ(Position(about), threeLines);
  // A notch sent straight to the scroll bar adds three more lines, making six.
  Wheel(about->verticalScrollBar(), -120);
  EXPECT_EQ(Position(about), 2 * threeLines);
  Wheel(about->viewport(), 120);
  EXPECT_EQ(Position(about), threeLines);

  tabs->setCurrentIndex(2);
  PreviewMemo* nfo = window_->NfoPreview();
  Wheel(nfo->viewport(), -120);
  // The preview counts lines, so one notch gives 3.
  EXPECT_EQ(Position(nfo), 3);
  // With the focus the box's own handling follows the window's.
  ShowActive();
  nfo->setFocus();
  ASSERT_TRUE(nfo->hasFocus());
  Wheel(nfo->viewport(), -120);
  // The window's three lines come first and then the box's own three single steps; with a single
  // step of 1 that is 3 + 3 + 3 = 9.
  EXPECT_EQ(Position(nfo), 3 + 3 + 3 * nfo->verticalScrollBar()->singleStep());
}

TEST_F(WindowTest, AboutShowsTheArtReadOnlyOnAnyPage) {
  Open();
  auto* tabs = Find<QTabWidget>("PageControl");
  // The test starts from another page so that the click has to switch to About.
  tabs->setCurrentIndex(1);
  QTest::mouseClick(Find<QToolButton>("btAbout"), Qt::LeftButton);
  EXPECT_EQ(tabs->currentWidget()->objectName(), "pageAbout");

  const LineList lines = SplitLines(AboutPage::AboutBytes());
  // The art is 67 lines of exactly 78 bytes each, counted in raw bytes before decoding.
  ASSERT_EQ(lines.size(), 67u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 78u);
  }
  // The bytes are read as code page 866, and the title holds two spaces before the "v".
  EXPECT_NE(FromBytes(AboutPage::AboutBytes(), CodePage::Cp866).indexOf("Varnock  v" VARNOCK_VERSION), -1);
  auto* about = Find<QTextEdit>("memAbout");
  EXPECT_TRUE(about->isReadOnly());
  EXPECT_EQ(about->toPlainText().split('\n').first(), FromBytes(lines.front(), CodePage::Cp866));
  // Only the horizontal bits of the alignment are compared, so any vertical flag does not matter.
  EXPECT_EQ(about->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(WindowTest, StatusBarShowsHintsAndTheClockTick) {
  Open();
  auto& status = window_->Status();
  // The clock panel stays empty until the first tick.
  EXPECT_EQ(status.PanelText(1), "");
  EXPECT_EQ(status.Timer()->interval(), 1000);
  EXPECT_TRUE(status.Timer()->isActive());

  // Enter and Leave are sent straight to the button, which stands in for the mouse moving over it.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Find<QToolButton>("btPreviewNFO"), &enter);
  EXPECT_EQ(status.PanelText(0), "Make NFO & DIZ preview");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Find<QToolButton>("btPreviewNFO"), &leave);
  EXPECT_EQ(status.PanelText(0), "");
  QApplication::sendEvent(window_->NfoPreview(), &enter);
  EXPECT_EQ(status.PanelText(0), "You may edit it manually");

  // Reading the time on both sides of the tick means a change of second during TimerTimer still
  // matches one of the two.
  const std::time_t before = std::time(nullptr);
  status.TimerTimer();
  const std::time_t after = std::time(nullptr);
  std::tm a{};
  std::tm b{};
  localtime_r(&before, &a);
  localtime_r(&after, &b);
  EXPECT_TRUE(status.PanelText(1).toStdString() == ClockText(a) || status.PanelText(1).toStdString() == ClockText(b));
  EXPECT_TRUE(status.PanelText(2).toStdString() == DateText(a) || status.PanelText(2).toStdString() == DateText(b));
}

// The date panel holds the longest date of the locale, and boxes filled at
// start show their text from its beginning.
TEST_F(WindowTest, DatesFitTheirPanelAndFilledBoxesShowTheirStart) {
  CopyShippedData();
  Open();
  QLabel* date = window_->Status().Panel(2);
  const QStringList samples = MainStatusBar::LocaleDateSamples();
  ASSERT_EQ(samples.size(), 84);
  EXPECT_TRUE(samples.contains("Wed, 28 September 2026"));
  for (const QString& sample : samples)
    EXPECT_LE(date->fontMetrics().horizontalAdvance(sample), date->contentsRect().width()) << sample.toStdString();
  EXPECT_EQ(window_->Status().Panel(1)->width(), 80);
  // The status bar ends at the window's right edge, so no panel is cut off.
  EXPECT_EQ(window_->Status().geometry().right(), window_->rect().right()) << "all within the fixed window";

  // Cursor position 0 means the box shows its text from the first character.
  for (const char* name : {"edURL", "edAppName", "edFileName"})
    EXPECT_EQ(Find<QLineEdit>(name)->cursorPosition(), 0) << name;
  for (const char* name : {"cbTeamName", "cbReleaseSize"})
    EXPECT_EQ(Find<QComboBox>(name)->lineEdit()->cursorPosition(), 0) << name;
}

// Frames stand in from the page's edge, and their top line runs above what
// they hold instead of through the captions.
TEST_F(WindowTest, FramesClearThePageEdgeAndTheirCaptions) {
  Open();
  auto* tabs = Find<QTabWidget>("PageControl");
  // Each page laid out as it is when shown.
  for (int i = tabs->count() - 1; i >= 0; --i) tabs->setCurrentIndex(i);
  // Pending layout events are handled before any geometry is read.
  QApplication::processEvents();
  // The pages of a QTabWidget share one size, so the current page's width serves for every frame.
  const int pageWidth = tabs->currentWidget()->width();
  for (QGroupBox* frame : window_->findChildren<QGroupBox*>()) {
    SCOPED_TRACE(frame->title().toStdString());
    EXPECT_GE(frame->x(), 4);
    EXPECT_LE(frame->geometry().right(), pageWidth - 4);
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    // The frame and the label are measured with the same option, as the style draws them together.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect line = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
    const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    EXPECT_GE(title.left(), line.left() + 4) << "the title stands in from the corner";
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_GT(child->y(), line.top()) << child->objectName().toStdString();
  }
}

TEST(ClockFormatTest, TimeAndDateFollowTheirPictures) {
  std::tm midnight{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
  midnight.tm_year = 2007 - 1900;
  midnight.tm_mon = 2;
  midnight.tm_mday = 5;
  // The weekday name comes from tm_wday as set here: 1 gives "Mon".
  midnight.tm_wday = 1;
  midnight.tm_sec = 1;
  EXPECT_EQ(ClockText(midnight), "00:00:01");
  EXPECT_EQ(DateText(midnight), "Mon, 05 March 2007");
  std::tm evening = midnight;
  evening.tm_hour = 23;
  evening.tm_min = 9;
  evening.tm_sec = 59;
  evening.tm_mday = 31;
  // Month 11 is December, and tm_wday 0 gives "Sun".
  evening.tm_mon = 11;
  evening.tm_wday = 0;
  // Each field is padded to two digits, so minute 9 is written "09".
  EXPECT_EQ(ClockText(evening), "23:09:59");
  EXPECT_EQ(DateText(evening), "Sun, 31 December 2007");
}

}  // namespace
}  // namespace varnock::test
