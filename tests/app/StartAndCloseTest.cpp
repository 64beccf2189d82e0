// Start-up and close: the settings file read into the window, written back
// at close, and what a start or close that goes wrong leaves behind.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/ArchiveNamesGroup.h"
#include "app/CharsetGroup.h"
#include "app/PreviewMemo.h"
#include "platform/IniFile.h"
#include "support/FailingFileLayer.h"

namespace varnock::test {
namespace {

// Opens with no settings file at all, checks the defaults the window shows, then closes and checks
// both the order of the three sections in the written text and the value of each key.
TEST_F(WindowTest, FirstStartWithoutSettingsUsesDefaultsAndCloseWritesEveryKey) {
  TfmMain& window = Open();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  EXPECT_EQ(Find<CharsetGroup>("rgrCharset")->SelectedItem(), 1);
  EXPECT_EQ(window.NfoPreview()->DisplayCodePage(), CodePage::Cp866);
  EXPECT_EQ(window.DizPreview()->DisplayCodePage(), CodePage::Cp866);
  EXPECT_EQ(Find<QLineEdit>("edInsteadSpace")->text(), "_");
  EXPECT_FALSE(Find<QCheckBox>("chkLowerCase")->isChecked());
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget()->objectName(), "pageReleaseInfo");

  window.close();
  const std::string text = SettingsFile();
  const size_t position = text.find("[Position]");
  const size_t options = text.find("[Options]");
  const size_t additional = text.find("[Additional]");
  ASSERT_NE(position, std::string::npos);
  EXPECT_LT(position, options);
  EXPECT_LT(options, additional);
  EXPECT_NE(additional, std::string::npos);
  // "?" is the fallback for a missing key, so a key that was not written fails the check instead
  // of matching an empty value.
  const IniFile ini(SettingsPath());
  EXPECT_EQ(ini.ReadString("Position", "Top", "?"), "0");
  EXPECT_EQ(ini.ReadString("Position", "Left", "?"), "0");
  EXPECT_EQ(ini.ReadString("Options", "InsteadSpace", "?"), "_");
  EXPECT_EQ(ini.ReadString("Options", "ReleaseLowerCase", "?"), "0");
  EXPECT_EQ(ini.ReadString("Options", "ArchiveNames", "?"), "cp866");
  EXPECT_EQ(ini.ReadString("Additional", "Charset", "?"), "1");
}

// A stored settings file, what the window makes of it, and what it writes
// back at close when nothing was changed.
struct StoredCase {
  const char* name;
  const char* file;
  // The index of the charset item expected after start; -1 means no item is selected.
  int charsetItem;
  // The expected window position, x from Left and y from Top: "Top=0x20" with "Left=7" gives {7,
  // 32}.
  QPoint position;
  const char* insteadSpace;
  bool lowerCase;
  const char* writtenKey;  // "Section/Key" checked after close
  const char* writtenValue;
};

// Each StoredCase runs as its own test through the parameter, so one bad case does not hide the
// others.
class StoredSettingsTest : public WindowTest, public ::testing::WithParamInterface<StoredCase> {};

// Writes the case's file, opens the window, checks the controls and the session against it, then
// closes with nothing changed and reads back a single key.
TEST_P(StoredSettingsTest, AppliedAtStartAndWrittenBackAtClose) {
  const StoredCase& c = GetParam();
  WriteSettingsFile(c.file);
  TfmMain& window = Open();
  EXPECT_EQ(Find<CharsetGroup>("rgrCharset")->SelectedItem(), c.charsetItem);
  // No item selected renders and shows like CP866.
  EXPECT_EQ(window.NfoPreview()->DisplayCodePage(), c.charsetItem == 0 ? CodePage::Cp1251 : CodePage::Cp866);
  EXPECT_EQ(window.pos(), c.position);
  EXPECT_EQ(Find<QLineEdit>("edInsteadSpace")->text().toStdString(), c.insteadSpace);
  EXPECT_EQ(window.Session().InsteadSpace(), c.insteadSpace);
  EXPECT_EQ(Find<QCheckBox>("chkLowerCase")->isChecked(), c.lowerCase);
  EXPECT_EQ(window.Session().LowerCase(), c.lowerCase);

  window.close();
  const std::string key = c.writtenKey;
  const IniFile ini(SettingsPath());
  // Splits the "Section/Key" pair at the slash: "Position/Top" reads key "Top" in section
  // "Position".
  EXPECT_EQ(ini.ReadString(key.substr(0, key.find('/')), key.substr(key.find('/') + 1), "?"), c.writtenValue);
}

// The value is 2046 zeros followed by "75", 2048 characters in all. It is defined above
// kStoredCases in the same file, so it is built before the array takes its c_str().
const std::string kLongTop = "[Position]\nTop=" + std::string(2046, '0') + "75\n";

// Values out of range or unreadable fall back or are cut: Charset=5 and Charset=abc give item 1,
// Charset=-7 gives no item and writes -1, ReleaseLowerCase=2 reads as true and writes 1, and "-+"
// keeps only "-".
const StoredCase kStoredCases[] = {
    {"Charset5", "[Additional]\nCharset=5\n", 1, {0, 0}, "_", false, "Additional/Charset", "1"},
    {"CharsetMinus7", "[Additional]\nCharset=-7\n", -1, {0, 0}, "_", false, "Additional/Charset", "-1"},
    {"CharsetAbc", "[Additional]\nCharset=abc\n", 1, {0, 0}, "_", false, "Additional/Charset", "1"},
    {"Charset0", "[Additional]\nCharset=0\n", 0, {0, 0}, "_", false, "Additional/Charset", "0"},
    {"TopHex", "[Position]\nTop=0x20\nLeft=7\n", 1, {7, 32}, "_", false, "Position/Top", "32"},
    {"LowerCase2", "[Options]\nReleaseLowerCase=2\n", 1, {0, 0}, "_", true, "Options/ReleaseLowerCase", "1"},
    {"InsteadSpaceCut", "[Options]\nInsteadSpace=-+\n", 1, {0, 0}, "-", false, "Options/InsteadSpace", "-"},
    // An emptied box stays empty: no replacement character.
    {"InsteadSpaceEmpty", "[Options]\nInsteadSpace=\n", 1, {0, 0}, "", false, "Options/InsteadSpace", ""},
    // Only the first 2047 characters of a value are read: 2046 zeros and a 7.
    {"ValueCutAt2047", kLongTop.c_str(), 1, {0, 7}, "_", false, "Position/Top", "7"},
};

// Names each instance after the case's name field, so these names must stay unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, StoredSettingsTest, ::testing::ValuesIn(kStoredCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A saved place off the screen, or partly off it, opens wholly on it; one
// that fits stays as saved.
TEST_F(WindowTest, ASavedPlaceOffTheScreenOpensWhollyOnIt) {
  // Positions beyond the screen on any side, the extreme int values, and one place that fits; only
  // the last must stay exactly as saved.
  const struct {
    const char* file;
    bool kept;
  } cases[] = {
      {"[Position]\nLeft=2000\nTop=1500\n", false}, {"[Position]\nLeft=-900\nTop=-700\n", false},
      {"[Position]\nLeft=150\nTop=-30\n", false},   {"[Position]\nLeft=-2147483648\nTop=2147483647\n", false},
      {"[Position]\nLeft=9\nTop=11\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteSettingsFile(c.file);
    TfmMain& window = Open();
    const QRect area = window.screen()->availableGeometry();
    // The screen must be at least as large as the window's outer frame, or no placement could
    // satisfy the containment check below.
    ASSERT_GE(area.width(), TfmMain::kOuterWidth);
    ASSERT_GE(area.height(), TfmMain::kOuterHeight);
    // The frame size comes from the class constants rather than from the widget, so the check
    // covers the outer frame.
    const QRect placed(window.pos(), QSize(TfmMain::kOuterWidth, TfmMain::kOuterHeight));
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    if (c.kept) {
      EXPECT_EQ(window.pos(), QPoint(9, 11));
    }
    // Destroys the window so that the next Open builds a fresh one from the next case's settings
    // file.
    window_.reset();
  }
}

// "Names in archive": read at start, written back at close as chosen then.
TEST_F(WindowTest, NamesInArchiveChoiceIsReadAtStartAndWrittenAtClose) {
  // "UTF-8" is read as utf8 just as "utf8" is, an unknown value such as "latin1" gives cp866, and
  // a click before closing decides what is written.
  const struct {
    const char* file;
    bool utf8AtStart;
    int clicked;  // the item clicked before closing; -1 none
    const char* written;
  } cases[] = {
      {"", false, -1, "cp866"},
      {"[Options]\nArchiveNames=utf8\n", true, -1, "utf8"},
      {"[Options]\nArchiveNames=UTF-8\n", true, 0, "cp866"},
      {"[Options]\nArchiveNames=latin1\n", false, 1, "utf8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Removes the file the previous case's close wrote, so the first case really starts without
    // one.
    std::remove(SettingsPath().c_str());
    // An empty file text means that no settings file is written at all.
    if (*c.file) WriteSettingsFile(c.file);
    Open();
    auto* names = Find<ArchiveNamesGroup>("rgrArchiveNames");
    EXPECT_EQ(names->title(), "Names in archive:");
    EXPECT_EQ(names->Item(0)->text(), "cp866 (DOS)");
    EXPECT_EQ(names->Item(1)->text(), "utf-8");
    EXPECT_EQ(names->Utf8Chosen(), c.utf8AtStart);
    EXPECT_EQ(names->Item(c.utf8AtStart ? 1 : 0)->isChecked(), true);
    if (c.clicked >= 0) {
      // On the round mark: the rest of a stretched item is no button.
      QRadioButton* item = names->Item(c.clicked);
      QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    }
    window_->close();
    EXPECT_EQ(IniFile(SettingsPath()).ReadString("Options", "ArchiveNames", "?"), c.written);
    window_.reset();
  }
}

// Runs once closing with the Exit button and once with a plain close; both must hide the window
// and write the same state.
TEST_F(WindowTest, ExitButtonAndCloseCommandBothWriteTheWindowState) {
  for (const bool byExit : {true, false}) {
    SCOPED_TRACE(byExit ? "Exit" : "close command");
    // Starts each pass without the file written by the pass before.
    std::remove(SettingsPath().c_str());
    TfmMain& window = Open();
    window.move(40, 50);
    Find<CharsetGroup>("rgrCharset")->SelectItem(0);
    // The click turns lower case on from its default of off, so reading true shows that the change
    // was written.
    QTest::mouseClick(Find<QCheckBox>("chkLowerCase"), Qt::LeftButton);
    if (byExit) {
      QTest::mouseClick(Find<QToolButton>("btExit"), Qt::LeftButton);
    } else {
      window.close();
    }
    EXPECT_FALSE(window.isVisible());
    const IniFile ini(SettingsPath());
    // The fallbacks -1 and -9 lie outside the values set here, so a missing key cannot pass.
    EXPECT_EQ(ini.ReadInteger("Position", "Left", -1), 40);
    EXPECT_EQ(ini.ReadInteger("Position", "Top", -1), 50);
    EXPECT_EQ(ini.ReadInteger("Additional", "Charset", -9), 0);
    EXPECT_TRUE(ini.ReadBool("Options", "ReleaseLowerCase", false));
    window_.reset();
  }
}

// The replacement character reaches the session only when the box loses the focus; while it keeps
// the focus the old value stays in force.
TEST_F(WindowTest, InsteadSpaceIsTakenWhenTheBoxIsLeftNotWhileItHasTheFocus) {
  Open();
  ShowActive();
  Find<QTabWidget>("PageControl")->setCurrentIndex(1);
  auto* box = Find<QLineEdit>("edInsteadSpace");
  box->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(box->hasFocus());
  box->selectAll();
  QTest::keyClicks(box, "+x");  // the second character is refused
  EXPECT_EQ(box->text(), "+");
  // The box shows "+", but the session still holds the value read at start.
  EXPECT_EQ(window_->Session().InsteadSpace(), "_");

  // Closed while the box still has the focus: the old character is written.
  QTest::mouseClick(Find<QToolButton>("btExit"), Qt::LeftButton);
  EXPECT_EQ(IniFile(SettingsPath()).ReadString("Options", "InsteadSpace", "?"), "_");

  // The reopened window reads the file written by the close above, in which InsteadSpace is still
  // "_".
  window_.reset();
  Open();
  ShowActive();
  Find<QTabWidget>("PageControl")->setCurrentIndex(1);
  box = Find<QLineEdit>("edInsteadSpace");
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  QTest::keyClicks(box, "+");
  // Moving the focus to the checkbox leaves the box, which commits "+" to the session.
  Find<QCheckBox>("chkLowerCase")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(window_->Session().InsteadSpace(), "+");
  window_->close();
  EXPECT_EQ(IniFile(SettingsPath()).ReadString("Options", "InsteadSpace", "?"), "+");
}

TEST_F(WindowTest, SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses) {
  // The settings file's folder is a file: nothing can be created in it.
  folder_.Write("blocker", "a file, not a folder");
  // Built directly rather than through Open, so the settings path can point inside "blocker",
  // which is a plain file and so can hold no file of its own.
  window_ = std::make_unique<TfmMain>(folder_.Path(), folder_.File("blocker/varnock.ini"), &dialogs_);
  window_->show();
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const ScriptedDialogs::Message& box = dialogs_.Messages()[0];
  EXPECT_EQ(box.text, "Unable to write to " + folder_.File("blocker/varnock.ini") + ".");
  EXPECT_EQ(box.caption, "Varnock");
  EXPECT_EQ(box.icon, MessageIcon::Error);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_TRUE(window_->Session().NfoTemplate().empty());
}

TEST_F(WindowTest, AFullDiskAtCloseLeavesTheOldSettingsFileIntact) {
  const std::string old = "[Position]\r\nTop=5\r\nLeft=6\r\n";
  WriteSettingsFile(old);
  Open();
  window_->move(100, 100);
  FailingFileLayer layer;
  layer.failCreate = true;
  {
    ScopedFileLayer scoped(layer);
    // The close runs inside the scope, so only the settings write at close meets the failing
    // create.
    window_->close();
  }
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "Unable to write to " + SettingsPath() + ".");
  // The old file is unchanged byte for byte, although the window had been moved to 100, 100.
  EXPECT_EQ(SettingsFile(), old);
  // The folder still holds a single entry, so no partly written file is left behind.
  EXPECT_EQ(folder_.EntryCount(), 1u);
}

}  // namespace
}  // namespace varnock::test
