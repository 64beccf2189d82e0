// The window fixture and the one application object of the GUI tests.
#include "WindowFixture.h"

#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/QtText.h"

namespace varnock::test {
namespace {

// gtest_main owns main(); the application object comes with the first test.
class QtEnvironment : public ::testing::Environment {
 public:
  // The counters are static because QApplication keeps referring to argc and argv for as long as
  // it lives.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "app_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  // Destroying the application here, after the last test, ends Qt before gtest exits.
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};

// Registered during static start-up, so gtest, which owns the environment, sets it up before the
// first test runs.
[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The target is made first; a file already present in it makes the copy throw.
void CopyFolder(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace

void WindowTest::CopyShippedData() { CopyFolder(VARNOCK_ASSETS "/Data", folder_.File("Data")); }

void WindowTest::CopyShippedTemplates() { CopyFolder(VARNOCK_ASSETS "/Templates", folder_.File("Templates")); }

// Each call replaces any earlier window, pointing the new one at the temporary folder, the
// settings path and the scripted dialogs.
TfmMain& WindowTest::Open() {
  window_ = std::make_unique<TfmMain>(folder_.Path(), SettingsPath(), &dialogs_);
  window_->show();
  return *window_;
}

void WindowTest::ShowActive() {
  window_->show();
  window_->activateWindow();
  // A failed assert here ends only this helper, not the calling test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::Click(const char* button) { QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton); }

std::string Bytes1251(const QString& text) { return ToBytes(text, CodePage::Cp1251); }

}  // namespace varnock::test
