// The system's boxes, file dialogs and the Pack progress window, driven as a
// user would drive them: a second thread finds the window the first one is
// waiting on, reads it and presses its buttons. Every wait has a limit, and
// a dialog left open past it is closed, so a fault fails a test instead of
// holding the run.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Path.h"
#include "platform/Win32Text.h"
#include "support/TempDir.h"
#include "win32app/Win32Dialogs.h"
#include "win32app/Win32PackProgress.h"

namespace varnock {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kFindTimeout = 10s;
constexpr auto kReturnTimeout = 10s;
// The message box's text and the file dialog's name box, by their ids.
constexpr int kMessageTextId = 0xFFFF;
constexpr int kFileNameComboId = 0x47C;
constexpr int kFileNameEditId = 0x480;

std::string TextOf(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return Utf8From(text);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// The visible top-level windows of a thread, of one class (any when null).
std::vector<HWND> VisibleWindows(DWORD thread, const wchar_t* windowClass = nullptr) {
  struct Search {
    const wchar_t* windowClass;
    std::vector<HWND> found;
  } search{windowClass, {}};
  ::EnumThreadWindows(
      thread,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (::IsWindowVisible(window) && (s->windowClass == nullptr || ClassOf(window) == s->windowClass)) {
          s->found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(DWORD thread, const wchar_t* windowClass) {
  const auto until = Clock::now() + kFindTimeout;
  while (Clock::now() < until) {
    const std::vector<HWND> found = VisibleWindows(thread, windowClass);
    if (!found.empty()) return found.front();
    std::this_thread::sleep_for(20ms);
  }
  return nullptr;
}

// Runs `script` on a thread of its own while the calling thread sits in a
// dialog of the UI thread. The caller says when its dialog returned; a
// dialog that does not return is closed, and a run that still hangs ends.
class Driver {
 public:
  explicit Driver(std::function<void(DWORD uiThread)> script)
      : uiThread_(::GetCurrentThreadId()), thread_([this, script = std::move(script)] {
          script(uiThread_);
          WaitForReturn();
        }) {}
  ~Driver() { Returned(); }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  void Returned() {
    {
      const std::lock_guard lock(mutex_);
      returned_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void WaitForReturn() {
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, kReturnTimeout, [this] { return returned_; })) return;
    lock.unlock();
    for (HWND window : VisibleWindows(uiThread_)) {
      ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    lock.lock();
    if (changed_.wait_for(lock, kReturnTimeout, [this] { return returned_; })) return;
    std::fputs("A dialog did not close: the test run is stopped.\n", stderr);
    std::fflush(stderr);
    std::_Exit(3);
  }

  DWORD uiThread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool returned_ = false;
  std::thread thread_;
};

// A main window for the boxes and the progress window to belong to.
class OwnerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    static const ATOM registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = ::DefWindowProcW;
      windowClass.hInstance = ::GetModuleHandleW(nullptr);
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
      windowClass.lpszClassName = L"VarnockTestOwner";
      return ::RegisterClassW(&windowClass);
    }();
    ASSERT_NE(registered, 0);
    owner_ = ::CreateWindowExW(0, L"VarnockTestOwner", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480,
                               nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
    ServeMessages();
  }
  void TearDown() override {
    if (owner_ != nullptr) ::DestroyWindow(owner_);
    ServeMessages();
  }

  static void ServeMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

  HWND owner_ = nullptr;
};

// ---------------------------------------------------------------- boxes

struct BoxCase {
  MessageButtons buttons;
  MessageIcon icon;
  std::set<int> offered;
  int pressed;
  MessageAnswer answer;
};

class MessageBoxTest : public OwnerWindow {};

TEST_F(MessageBoxTest, ShowsTheExactTextAndCaptionAndAnswersThePressedButton) {
  const std::string text = "Файл «отчёт.nfo» не найден.\nTry again? 100% & more";
  const std::string caption = "Проверка — Varnock";
  const BoxCase cases[] = {
      {MessageButtons::Ok, MessageIcon::Information, {IDOK}, IDOK, MessageAnswer::Ok},
      {MessageButtons::YesNo, MessageIcon::Question, {IDYES, IDNO}, IDYES, MessageAnswer::Yes},
      {MessageButtons::YesNo, MessageIcon::Warning, {IDYES, IDNO}, IDNO, MessageAnswer::No},
      {MessageButtons::AbortRetryIgnore,
       MessageIcon::Error,
       {IDABORT, IDRETRY, IDIGNORE},
       IDABORT,
       MessageAnswer::Abort},
      {MessageButtons::AbortRetryIgnore,
       MessageIcon::Error,
       {IDABORT, IDRETRY, IDIGNORE},
       IDRETRY,
       MessageAnswer::Retry},
      {MessageButtons::AbortRetryIgnore,
       MessageIcon::Warning,
       {IDABORT, IDRETRY, IDIGNORE},
       IDIGNORE,
       MessageAnswer::Ignore},
  };
  Win32Dialogs dialogs;
  dialogs.SetOwner(owner_);
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.pressed);
    std::string seenCaption, seenText;
    std::set<int> seenButtons;
    HWND seenOwner = nullptr;
    bool ownerEnabled = true;
    Driver driver([&](DWORD ui) {
      const HWND box = WaitForWindow(ui, L"#32770");
      if (box == nullptr) return;
      seenCaption = TextOf(box);
      seenText = TextOf(::GetDlgItem(box, kMessageTextId));
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE}) {
        const HWND button = ::GetDlgItem(box, id);
        if (button != nullptr && ::IsWindowVisible(button)) seenButtons.insert(id);
      }
      seenOwner = ::GetWindow(box, GW_OWNER);
      ownerEnabled = ::IsWindowEnabled(owner_) != FALSE;
      ::SendMessageW(::GetDlgItem(box, c.pressed), BM_CLICK, 0, 0);
    });
    const MessageAnswer answer = dialogs.ShowMessage(text, caption, c.buttons, c.icon);
    driver.Returned();
    EXPECT_EQ(seenCaption, caption);
    EXPECT_EQ(seenText, text);
    EXPECT_EQ(seenButtons, c.offered);
    EXPECT_EQ(seenOwner, owner_);
    EXPECT_FALSE(ownerEnabled) << "the box is modal to its owner";
    EXPECT_EQ(answer, c.answer);
    EXPECT_TRUE(::IsWindowEnabled(owner_));
  }
}

}  // namespace
}  // namespace varnock
