// "5. Pack it!" with its progress dialog: modal, owned by the window, and
// its Cancel button stops the Pack with a valid archive of the files added.
#include <unistd.h>

#include <QProgressBar>
#include <QProgressDialog>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "WindowFixture.h"
#include "output/PackProgressFeed.h"
#include "support/NoiseBytes.h"
#include "support/ZipReadBack.h"

namespace varnock::testing {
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
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const auto& m : dialogs_.Messages()) boxes.push_back(m.caption + "|" + m.text);
    return boxes;
  }

  const std::string startFolder_ = std::filesystem::current_path().string();
};

TEST_F(PackProgressWindowTest, CancelInTheDialogStopsPackWithTheEarlierFiles) {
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
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information|Packing cancelled"});
  EXPECT_EQ(window_->findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";
  ExpectArchiveHolds(archive, {{"xyz.nfo", nfo}, {"file_id.diz", diz}});

  // Left alone, the same Pack runs to its end.
  dialogs_.ClearRecords();
  dialogs_.SetNextFileNames({release + "/xyz.nfo", release + "/file_id.diz", release + "/release.exe"});
  dialogs_.SetNextAnswer(MessageAnswer::Yes);
  QTest::mouseClick(Find<QToolButton>("btPack"), Qt::LeftButton);
  EXPECT_EQ(Boxes().back(), "Information|Archive created successful");
  ExpectArchiveHolds(archive, {{"xyz.nfo", nfo}, {"file_id.diz", diz}, {"release.exe", exe}});
}

}  // namespace
}  // namespace varnock::testing
