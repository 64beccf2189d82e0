// "5. Pack it!" with its progress dialog: modal, owned by the window, and
// its Cancel button stops the Pack with a valid archive of the files added.
#include <gmock/gmock.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <thread>

#include "WindowFixture.h"
#include "app/QtPackProgress.h"
#include "output/PackProgressFeed.h"
#include "support/NoiseBytes.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

// Watches for the progress dialog and presses its Cancel button once the
// overall bar shows a value in [from, to).
class CancelWhenShown : public QObject {
 public:
  CancelWhenShown(int from, int to) : from_(from), to_(to) { qApp->installEventFilter(this); }
  ~CancelWhenShown() override { qApp->removeEventFilter(this); }

  QProgressDialog* seen = nullptr;
  bool modal = false;
  QWidget* owner = nullptr;
  QString label;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (dialog != nullptr && event->type() == QEvent::Show && seen == nullptr) {
      seen = dialog;
      modal = dialog->windowModality() == Qt::ApplicationModal;
      owner = dialog->parentWidget();
      QObject::connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged, dialog, [this, dialog](int v) {
        if (v >= from_ && v < to_ && !dialog->wasCanceled()) {
          label = dialog->labelText();
          dialog->cancel();
        }
      });
    }
    return false;
  }

 private:
  int from_, to_;
};

class PackProgressWindowTest : public WindowTest {
 protected:
  ~PackProgressWindowTest() override {
    // Pack leaves the current folder where the files were chosen.
    [[maybe_unused]] const int ignored = ::chdir(startFolder_.c_str());
  }

  const std::string startFolder_ = std::filesystem::current_path().string();
};

TEST_F(PackProgressWindowTest, CancelInTheDialogStopsPackAndWritesNoArchive) {
  CopyShippedData();
  const std::string nfo = "\xC9\xCD\xBB notes\r\n", diz = "file_id\r\n", exe = NoiseBytes(3u << 20);
  folder_.Write("release/xyz.nfo", nfo);
  folder_.Write("release/file_id.diz", diz);
  folder_.Write("release/release.exe", exe);
  Open();
  window_->SetPackProgressDelay(0);
  TReleaseInfo record = window_->Record();
  record.edFileName = "My_App";
  record.edFileNameType = "Keygen";
  record.cbSuffix = "xyz";
  window_->ApplyRecord(record);
  const std::string release = folder_.File("release");
  const std::string archive = release + "/My_App_Keygen-xyz.zip";

  // Cancelled while the executable, the third file, is half packed.
  {
    CancelWhenShown cancel(1, PackProgressFeed::kAddingShare);
    dialogs_.SetNextFileNames({release + "/xyz.nfo", release + "/file_id.diz", release + "/release.exe"});
    QTest::mouseClick(Find<QToolButton>("btPack"), Qt::LeftButton);
    ASSERT_NE(cancel.seen, nullptr) << "no progress dialog";
    EXPECT_TRUE(cancel.modal);
    EXPECT_EQ(cancel.owner, window_.get());
    EXPECT_TRUE(cancel.label.contains(QStringLiteral("release.exe"))) << cancel.label.toStdString();
  }
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Information|Packing cancelled. No archive was written."});
  EXPECT_EQ(window_->findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";
  EXPECT_FALSE(std::filesystem::exists(archive)) << "not even of the two files packed before";

  // Left alone, the same Pack runs to its end.
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({release + "/xyz.nfo", release + "/file_id.diz", release + "/release.exe"});
  QTest::mouseClick(Find<QToolButton>("btPack"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.Boxes().back(), "Information|Archive created successful\n" + archive);
  ExpectArchiveHolds(archive, {{"xyz.nfo", nfo}, {"file_id.diz", diz}, {"release.exe", exe}});
}

// Follows the progress dialog while it is up: where it stands against the
// window on every update, and presses its Cancel button with the mouse,
// through the event queue as a user's click comes, once the bar passes
// `cancelAt`.
class DialogWatch : public QObject {
 public:
  DialogWatch(QWidget& window, int cancelAt) : window_(window), cancelAt_(cancelAt) { qApp->installEventFilter(this); }
  ~DialogWatch() override { qApp->removeEventFilter(this); }

  QProgressDialog* seen = nullptr;
  std::vector<std::string> problems;
  QSet<QSize> sizes;
  bool clicked = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (dialog == nullptr || event->type() != QEvent::Show || seen != nullptr) return false;
    seen = dialog;
    if (!dialog->isWindow() || dialog->windowType() != Qt::Dialog) problems.push_back("not a dialog window");
    if (!dialog->windowFlags().testFlag(Qt::WindowTitleHint)) problems.push_back("no title bar");
    if (dialog->windowTitle() != "Packing") problems.push_back("title " + dialog->windowTitle().toStdString());
    if (dialog->parentWidget() != &window_) problems.push_back("not owned by the window");
    if (dialog->windowModality() != Qt::ApplicationModal) problems.push_back("not modal");
    QObject::connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged, dialog, [this, dialog](int v) {
      sizes.insert(dialog->size());
      const QPoint off = dialog->geometry().center() - window_.geometry().center();
      if (off.manhattanLength() > 2)
        problems.push_back("at " + std::to_string(v) + "%: " + std::to_string(off.x()) + "," + std::to_string(off.y()) +
                           " off the window's centre");
      if (!clicked && v >= cancelAt_) {
        clicked = true;
        auto* cancel = dialog->findChild<QPushButton*>();
        const QPointF at = QRectF(cancel->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
          QCoreApplication::postEvent(
              cancel,
              new QMouseEvent(type, at, cancel->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
      }
    });
    return false;
  }

 private:
  QWidget& window_;
  int cancelAt_;
};

// The dialog is a titled dialog window of the main window, centred over it
// wherever the window stands, and stays there at one size while file names
// of any length pass through it; a click on its Cancel button stops the Pack.
TEST_F(PackProgressWindowTest, TheDialogIsCentredOverTheWindowAndItsCancelButtonStops) {
  CopyShippedData();
  // A folder name far wider than the dialog.
  const std::string folder = "release_" + std::string(150, 'n');
  const std::string exe = NoiseBytes(3u << 20);
  folder_.Write(folder + "/release.exe", exe);
  folder_.Write(folder + "/readme.txt", "read me\r\n");
  Open();
  window_->move(137, 91);
  window_->SetPackProgressDelay(0);
  const std::string release = folder_.File(folder);
  for (const int cancelAt : {101, 10}) {
    SCOPED_TRACE(cancelAt);
    dialogs_.ClearRecords();
    dialogs_.SetNextAnswer(MessageAnswer::Yes);  // an archive of the first round is there
    dialogs_.SetNextFileNames({release + "/release.exe", release + "/readme.txt"});
    DialogWatch watch(*window_, cancelAt);
    QTest::mouseClick(Find<QToolButton>("btPack"), Qt::LeftButton);
    ASSERT_NE(watch.seen, nullptr) << "no progress dialog";
    EXPECT_EQ(watch.problems, std::vector<std::string>());
    EXPECT_EQ(watch.sizes.size(), 1) << "the dialog changed its size";
    // The second round keeps the first round's archive as it was.
    EXPECT_THAT(dialogs_.Boxes().back(), ::testing::StartsWith(cancelAt > 100 ? "Information|Archive created successful"
                                                                              : "Information|Packing cancelled"));
    EXPECT_EQ(window_->findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";
  }
}

// Counts the turns of the event loop, each processEvents among them.
class LoopTurns {
 public:
  LoopTurns()
      : connection_(QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                     [this] { ++turns; })) {}
  ~LoopTurns() { QObject::disconnect(connection_); }

  int turns = 0;

 private:
  QMetaObject::Connection connection_;
};

// Keeps the progress dialog from ever reaching the screen, as a window
// system that is slow to map it does, and counts the loop's turns from its
// showing to Pack's next report in it.
class NeverOnScreen : public QObject {
 public:
  NeverOnScreen() { qApp->installEventFilter(this); }
  ~NeverOnScreen() override { qApp->removeEventFilter(this); }

  int shown = 0;
  int turnsUntilNextReport = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (dialog == nullptr) return false;
    if (event->type() == QEvent::Polish) dialog->setAttribute(Qt::WA_DontShowOnScreen);
    if (event->type() == QEvent::Show && shown++ == 0) {
      const int atShow = loop_.turns;
      QObject::connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged, dialog, [this, atShow] {
        if (turnsUntilNextReport < 0) turnsUntilNextReport = loop_.turns - atShow;
      });
    }
    return false;
  }

 private:
  LoopTurns loop_;
};

// Pack goes on the moment its dialog is shown: a window system that never
// puts it on screen costs the Pack nothing.
TEST_F(PackProgressWindowTest, ShowingTheDialogWaitsForNothing) {
  CopyShippedData();
  folder_.Write("release/xyz.nfo", "notes\r\n");
  folder_.Write("release/file_id.diz", "file_id\r\n");
  Open();
  window_->SetPackProgressDelay(0);
  const std::string release = folder_.File("release");
  NeverOnScreen screen;
  dialogs_.SetNextFileNames({release + "/xyz.nfo", release + "/file_id.diz"});
  QTest::mouseClick(Find<QToolButton>("btPack"), Qt::LeftButton);
  ASSERT_EQ(screen.shown, 1) << "no progress dialog";
  ASSERT_GE(screen.turnsUntilNextReport, 0) << "no report after the dialog was shown";
  EXPECT_LE(screen.turnsUntilNextReport, 1) << "Pack turned the event loop, waiting for the dialog to be on screen";
  EXPECT_THAT(dialogs_.Boxes().back(), ::testing::StartsWith("Information|Archive created successful"));
}

// Counts the progress dialogs shown.
class ShownDialogs : public QObject {
 public:
  ShownDialogs() { qApp->installEventFilter(this); }
  ~ShownDialogs() override { qApp->removeEventFilter(this); }

  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) != nullptr) ++count;
    return false;
  }
};

// Half a second: a Pack over sooner never shows its dialog, one still
// running then shows it at its next report, and it goes at the end.
TEST_F(PackProgressWindowTest, AppearsOnlyForAPackStillRunningAfterHalfASecond) {
  CopyShippedData();
  folder_.Write("release/xyz.nfo", "notes\r\n");
  Open();
  const std::string release = folder_.File("release");
  ShownDialogs shown;
  dialogs_.SetNextFileNames({release + "/xyz.nfo"});
  QTest::mouseClick(Find<QToolButton>("btPack"), Qt::LeftButton);
  EXPECT_THAT(dialogs_.Boxes().back(), ::testing::StartsWith("Information|Archive created successful"));
  EXPECT_EQ(shown.count, 0) << "a Pack of one small file showed its progress";

  QtPackProgress progress(window_.get());
  progress.Begin();
  EXPECT_FALSE(progress.Report(PackProgress::Step::Adding, "a.nfo", 0, 0));
  EXPECT_EQ(progress.Dialog(), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(QtPackProgress::kShowAfterMilliseconds));
  EXPECT_FALSE(progress.Report(PackProgress::Step::Adding, "a.nfo", 0, 0));
  ASSERT_NE(progress.Dialog(), nullptr) << "nothing moved since the last report, and it is due all the same";
  EXPECT_TRUE(progress.Dialog()->isVisible());
  EXPECT_EQ(shown.count, 1);
  progress.End();
  EXPECT_EQ(progress.Dialog(), nullptr);
  EXPECT_EQ(window_->findChild<QProgressDialog*>(), nullptr);
}

// A Pack of thousands of small files reports thousands of times; the
// window's events are served only when the overall figure moves or after a
// pause, not at every report.
TEST_F(PackProgressWindowTest, ManyReportsServeTheWindowOnlyAsTheFigureMovesOrAfterAPause) {
  Open();
  constexpr int kReports = 20'000;
  constexpr int kFigures = PackProgressFeed::kAddingShare;
  for (const int delay : {60'000, 0}) {
    SCOPED_TRACE(delay == 0 ? "with the dialog up" : "before the dialog");
    QtPackProgress progress(window_.get(), delay);
    LoopTurns loop;
    QElapsedTimer timer;
    timer.start();
    progress.Begin();
    for (int i = 0; i < kReports; ++i)
      EXPECT_FALSE(
          progress.Report(PackProgress::Step::Adding, "n" + std::to_string(i) + ".txt", 100, i * kFigures / kReports));
    EXPECT_EQ(progress.Dialog() != nullptr, delay == 0);
    progress.End();
    // A served report turns the loop once, and with the dialog up once more
    // for the dialog's own update.
    const qint64 pauses = timer.elapsed() / PackProgressClock::kServeEveryMilliseconds + 1;
    EXPECT_LE(loop.turns, 2 * (kFigures + pauses)) << "in " << timer.elapsed() << " ms";
  }
}

}  // namespace
}  // namespace varnock::test
