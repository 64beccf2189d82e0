// Keyboard focus through the date box and the charset group, and the note
// under a preview shown whole.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "app/CharsetGroup.h"
#include "app/PreviewMemo.h"
#include "app/PreviewPage.h"

namespace varnock::test {
namespace {

// The named box that holds the focus (a combo box's edit counts as the box).
std::string Focused() {
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget())
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
      return widget->objectName().toStdString();
  return {};
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// One Tab stop for the whole date: Tab and Shift+Tab leave it from any of
// its parts, while the arrow keys move between day, month and year and
// change them.
TEST_F(WindowTest, TheDateBoxIsOneTabStopAndArrowsMoveWithinIt) {
  Open();
  ShowActive();
  auto* date = Find<QDateEdit>("dtReleaseDate");
  ASSERT_GE(date->sectionCount(), 3);

  Find<QComboBox>("cbOS")->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), "dtReleaseDate");
  EXPECT_EQ(date->currentSectionIndex(), 0);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "cbReleaseSize") << "Tab from the first part of the date";

  Press(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(Focused(), "dtReleaseDate");
  EXPECT_EQ(date->currentSectionIndex(), date->sectionCount() - 1);
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), "cbOS") << "Shift+Tab from the last part of the date";

  // Within the box: Right moves on to the next part, Up changes that part.
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), "dtReleaseDate");
  const QDate before = date->date();
  while (date->currentSectionIndex() == 0 && date->hasFocus()) Press(Qt::Key_Right);
  EXPECT_EQ(Focused(), "dtReleaseDate");
  EXPECT_EQ(date->currentSectionIndex(), 1);
  Press(Qt::Key_Up);
  EXPECT_NE(date->date(), before);
  EXPECT_EQ(Focused(), "dtReleaseDate");
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "cbReleaseSize") << "Tab from the middle part of the date";
}

// Tab and Shift+Tab enter the charset group at its checked item, the first
// when none is, however the item came to be checked and wherever the focus
// was in the group before.
TEST_F(WindowTest, TabEntersTheCharsetGroupAtItsCheckedItem) {
  Open();
  ShowActive();
  Find<QTabWidget>("PageControl")->setCurrentIndex(1);
  CharsetGroup* group = Find<CharsetGroup>("rgrCharset");
  // The DOS page follows the group while the DOS charset is chosen (or
  // none is); with Windows-1251 it rests and Tab passes it by.
  auto enterFromBothSides = [&](const char* expected) {
    const char* next = group->SelectedItem() == 0 ? "edInsteadSpace" : "cbDosPage";
    Find<QPlainTextEdit>("memGreets")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), expected) << "Tab from the greetings";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), next);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), expected) << "Shift+Tab from the box after the group";
  };

  // As at a first start: "cp866 (DOS)", the second item.
  ASSERT_EQ(group->SelectedItem(), 1);
  enterFromBothSides("rgrCharsetItem1");

  // Chosen with the arrow keys inside the group.
  Press(Qt::Key_Left);
  ASSERT_EQ(group->SelectedItem(), 0);
  enterFromBothSides("rgrCharsetItem0");

  // Set by the program (a project opened, the settings read).
  group->SelectItem(1);
  enterFromBothSides("rgrCharsetItem1");
  group->SelectItem(-1);
  enterFromBothSides("rgrCharsetItem0");
  group->SelectItem(1);
  enterFromBothSides("rgrCharsetItem1");
}

// Tab from the first box of Team Info & Options walks every box in the
// order they stand, each newer box right after the one beside it, and
// comes back to the first; Shift+Tab walks it backwards.
TEST_F(WindowTest, TabWalksTeamInfoAndOptionsInTheOrderTheBoxesStand) {
  Open();
  ShowActive();
  Find<QTabWidget>("PageControl")->setCurrentIndex(1);
  const std::vector<std::string> order = {"memTeamInfo",    "memGreets",    "rgrCharsetItem1", "cbDosPage",
                                          "edInsteadSpace", "chkLowerCase", "chkWriteSfv",     "rgrArchiveNamesItem0"};
  Find<QPlainTextEdit>("memTeamInfo")->setFocus(Qt::TabFocusReason);
  std::vector<std::string> walked = {Focused()};
  for (size_t i = 0; i < order.size(); ++i) {
    Press(Qt::Key_Tab);
    walked.push_back(Focused());
  }
  std::vector<std::string> expected = order;
  expected.push_back(order.front());
  EXPECT_EQ(walked, expected);

  std::vector<std::string> back = {Focused()};
  for (size_t i = 0; i < order.size(); ++i) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    back.push_back(Focused());
  }
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(back, expected);
}

// A note longer than the page is wide wraps beside the Picture toggle and
// shows every word; the box above gives up the height.
TEST_F(WindowTest, ALongPreviewNoteIsShownWholeBesideThePictureToggle) {
  Open();
  ShowActive();
  auto* tabs = Find<QTabWidget>("PageControl");
  tabs->setCurrentWidget(&window_->NfoPage());
  const QString note = QStringLiteral(
      "NFO: 12 lines wider than 80 columns (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...). Typed characters that "
      "Windows-1251 lacks became \"?\" in: Name {A}, Copyright {Y}, URL {U}, Release iNFO {N}, Installation {I}, "
      "TeaM info {M}, Greetings {G}");
  window_->NfoPage().SetNote(note);
  QApplication::processEvents();

  auto* label = Find<QLabel>("lbNFOPreviewNote");
  auto* toggle = Find<QToolButton>("tbNFOPreviewPicture");
  ASSERT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), note);
  EXPECT_FALSE(label->geometry().intersects(toggle->geometry())) << "the note runs under the toggle";
  EXPECT_LE(label->geometry().right(), window_->NfoPage().width());
  // Every word fits in the label as it is laid out.
  const QRect room = label->contentsRect();
  const QFontMetrics metrics(label->font());
  if (label->wordWrap()) {
    const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap, note);
    EXPECT_LE(needed.height(), room.height());
    EXPECT_LE(needed.width(), room.width());
  } else {
    EXPECT_LE(metrics.horizontalAdvance(note), room.width()) << "one line, cut at the page's edge";
  }
  EXPECT_GT(window_->NfoPreview()->height(), 100) << "the box keeps most of the page";
}

}  // namespace
}  // namespace varnock::test
