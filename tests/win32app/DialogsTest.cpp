// The system's boxes, file dialogs and the Pack progress window, driven as a
// user would drive them: a second thread finds the window the first one is
// waiting on, reads it and presses its buttons. Every wait has a limit, and
// a dialog left open past it is closed, so a fault fails a test instead of
// holding the run.
#include <windows.h>
// The system's headers after windows.h: they need its types.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// kFindTimeout bounds each search for a window; kReturnTimeout bounds each of the Driver's two
// waits, so a stuck dialog holds the run for at most about 20 seconds after its script ends.
constexpr auto kFindTimeout = 10s;
constexpr auto kReturnTimeout = 10s;
// The message box's text and the file dialog's name box, by their ids.
constexpr int kMessageTextId = 0xFFFF;
// TypeNameAndConfirm looks first for an Edit inside the combo with kFileNameComboId, and falls
// back to the control with kFileNameEditId when there is none.
constexpr int kFileNameComboId = 0x47C;
constexpr int kFileNameEditId = 0x480;

// Asks for the length first and makes room for the terminating null, then shrinks to the count
// GetWindowTextW really copied, so no trailing nulls stay. The result is UTF-8 so the tests
// compare it with std::string literals.
std::string TextOf(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return Utf8From(text);
}

// Class names longer than 63 characters are cut; every name compared here is a short system class
// name.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// The visible top-level windows of a thread, of one class (any when null).
std::vector<HWND> VisibleWindows(DWORD thread, const wchar_t* windowClass = nullptr) {
  // The filter and the results go to the captureless callback through the LPARAM, because
  // EnumThreadWindows takes a plain function pointer.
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
        // TRUE keeps the enumeration going, so every matching window is collected, not only the
        // first.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls every 20 ms until a visible window of the class shows up on the thread. Returns the first
// one, or null once kFindTimeout has passed, which the scripts take as "no dialog came".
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
  // uiThread_ is the constructing thread, which then enters the dialog. Members start in
  // declaration order, so uiThread_, mutex_, changed_ and returned_ exist before thread_ starts
  // the lambda that reads them.
  explicit Driver(std::function<void(DWORD uiThread)> script)
      : uiThread_(::GetCurrentThreadId()), thread_([this, script = std::move(script)] {
          script(uiThread_);
          // The driver thread waits for Returned even after a script that gave up, so a dialog it
          // never found is still closed.
          WaitForReturn();
        }) {}
  // A test left early by a failed ASSERT still sets the flag and joins here, so std::thread is
  // never destroyed while joinable.
  ~Driver() { Returned(); }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Can be called twice, as the tests do before the destructor: the second call finds the thread
  // already joined. Joining before the checks also makes the script's writes visible to the test
  // thread.
  void Returned() {
    {
      // The flag is set under the mutex before notifying, so the waiter cannot check the
      // predicate, miss the change and then sleep through the wake-up.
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
    // Both IDCANCEL and WM_CLOSE go to every visible window of the UI thread, because boxes differ
    // in which of the two ends them.
    for (HWND window : VisibleWindows(uiThread_)) {
      ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    lock.lock();
    if (changed_.wait_for(lock, kReturnTimeout, [this] { return returned_; })) return;
    // The UI thread is still stuck in a dialog, so nothing else could end the run. _Exit ends the
    // process with status 3 without running destructors or atexit handlers.
    std::fputs("A dialog did not close: the test run is stopped.\n", stderr);
    std::fflush(stderr);
    std::_Exit(3);
  }

  DWORD uiThread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_ and set only by Returned.
  bool returned_ = false;
  // Declared last so that it starts only after every other member is built.
  std::thread thread_;
};

// A main window for the boxes and the progress window to belong to.
class OwnerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered once per process through a function-local static, since registering the same
    // class again in a later SetUp fails.
    static const ATOM registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = ::DefWindowProcW;
      windowClass.hInstance = ::GetModuleHandleW(nullptr);
      // A system color index plus one, used as the brush, is the Win32 convention for painting
      // with that system color.
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
      windowClass.lpszClassName = L"VarnockTestOwner";
      return ::RegisterClassW(&windowClass);
    }();
    ASSERT_NE(registered, 0);
    owner_ = ::CreateWindowExW(0, L"VarnockTestOwner", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480,
                               nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
    // Dispatches the messages that creation queued, so the owner is fully shown before the test
    // begins.
    ServeMessages();
  }
  void TearDown() override {
    if (owner_ != nullptr) ::DestroyWindow(owner_);
    // Dispatches whatever the destroyed window left queued, so none of it reaches the next test.
    ServeMessages();
  }

  // Handles only what is already queued and returns as soon as the queue is empty; it never waits.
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
  // The ids of the buttons that must be visible in the box.
  std::set<int> offered;
  // The id the driver clicks.
  int pressed;
  // What ShowMessage must return for that click.
  MessageAnswer answer;
};

class MessageBoxTest : public OwnerWindow {};

TEST_F(MessageBoxTest, ShowsTheExactTextAndCaptionAndAnswersThePressedButton) {
  // Cyrillic, guillemets, a newline, a percent sign and an ampersand: a lossy conversion or any
  // format or mnemonic handling of the text would show up as a difference in seenText.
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
      {MessageButtons::YesNoCancel, MessageIcon::Question, {IDYES, IDNO, IDCANCEL}, IDYES, MessageAnswer::Yes},
      {MessageButtons::YesNoCancel, MessageIcon::Question, {IDYES, IDNO, IDCANCEL}, IDNO, MessageAnswer::No},
      {MessageButtons::YesNoCancel, MessageIcon::Question, {IDYES, IDNO, IDCANCEL}, IDCANCEL, MessageAnswer::Cancel},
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
      // "#32770" is the system's dialog class, which message boxes use.
      const HWND box = WaitForWindow(ui, L"#32770");
      if (box == nullptr) return;
      seenCaption = TextOf(box);
      // kMessageTextId is the box's static control that holds the text.
      seenText = TextOf(::GetDlgItem(box, kMessageTextId));
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE}) {
        const HWND button = ::GetDlgItem(box, id);
        if (button != nullptr && ::IsWindowVisible(button)) seenButtons.insert(id);
      }
      // The owner's state is read while the box is still up, because a modal box disables its
      // owner only until it returns. The click is sent synchronously, and the UI thread handles it
      // inside the box's own message loop.
      seenOwner = ::GetWindow(box, GW_OWNER);
      ownerEnabled = ::IsWindowEnabled(owner_) != FALSE;
      ::SendMessageW(::GetDlgItem(box, c.pressed), BM_CLICK, 0, 0);
    });
    const MessageAnswer answer = dialogs.ShowMessage(text, caption, c.buttons, c.icon);
    // Joins the driver before the seen values, which the driver thread wrote, are read.
    driver.Returned();
    EXPECT_EQ(seenCaption, caption);
    EXPECT_EQ(seenText, text);
    EXPECT_EQ(seenButtons, c.offered);
    EXPECT_EQ(seenOwner, owner_);
    EXPECT_FALSE(ownerEnabled) << "the box is modal to its owner";
    EXPECT_EQ(answer, c.answer);
    // Once the box has returned, the owner must take input again.
    EXPECT_TRUE(::IsWindowEnabled(owner_));
  }
}

// Wine closes every box on WM_CLOSE, as if its Cancel were pressed; Windows
// keeps a box that has no Cancel button open. Either way the answer is the
// one that skips nothing; where the box stays, the driver ends it as the
// user would have to.
TEST_F(MessageBoxTest, ABoxClosedWithoutAButtonAnswersOkNoAbortOrCancel) {
  const struct {
    MessageButtons buttons;
    // The button the driver presses when the box is still open a second after WM_CLOSE.
    int fallback;
    MessageAnswer answer;
  } cases[] = {
      {MessageButtons::Ok, IDOK, MessageAnswer::Ok},
      {MessageButtons::YesNo, IDNO, MessageAnswer::No},
      {MessageButtons::AbortRetryIgnore, IDABORT, MessageAnswer::Abort},
      {MessageButtons::YesNoCancel, IDCANCEL, MessageAnswer::Cancel},
  };
  Win32Dialogs dialogs(owner_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fallback);
    bool found = false;
    Driver driver([&](DWORD ui) {
      const HWND box = WaitForWindow(ui, L"#32770");
      if (box == nullptr) return;
      found = true;
      ::PostMessageW(box, WM_CLOSE, 0, 0);
      // A one-second grace period for the box to close on WM_CLOSE before the fallback button is
      // pressed.
      const auto until = Clock::now() + 1s;
      while (::IsWindow(box) && Clock::now() < until) std::this_thread::sleep_for(20ms);
      // WM_COMMAND with the fallback id ends the box as a press of that button does.
      if (::IsWindow(box)) ::PostMessageW(box, WM_COMMAND, c.fallback, 0);
    });
    const MessageAnswer answer = dialogs.ShowMessage("Closed?", "Varnock", c.buttons, MessageIcon::Warning);
    driver.Returned();
    EXPECT_TRUE(found);
    EXPECT_EQ(answer, c.answer);
  }
}

// ---------------------------------------------------------------- filters and names

TEST(WindowsFileFilterTest, ShowsEachEntryWithItsPatternsAndSelectsByThem) {
  using namespace std::string_literals;
  // Entries are separated by ";;" and their patterns by spaces. The Windows form is display text
  // and pattern, each followed by a null, with one more null at the end. For example "(*.nfo *.diz
  // *.exe)" shows as "(*.nfo,*.diz,*.exe)" with the pattern "*.nfo;*.diz;*.exe", "(*)" becomes
  // "*.*", an entry without patterns gets "(*.*)", a trailing empty entry is dropped, and an empty
  // filter gives "".
  const struct {
    std::string filter;
    std::wstring expected;
  } cases[] = {
      {"Varnock Project (*.vkp);;All files (*)", L"Varnock Project (*.vkp)\0*.vkp\0All files (*.*)\0*.*\0\0"s},
      {"Release files (*.nfo *.diz *.exe);;All files (*)",
       L"Release files (*.nfo,*.diz,*.exe)\0*.nfo;*.diz;*.exe\0All files (*.*)\0*.*\0\0"s},
      {"Шаблоны ASCII (*.asc)", L"Шаблоны ASCII (*.asc)\0*.asc\0\0"s},
      {"Everything", L"Everything (*.*)\0*.*\0\0"s},
      {"PNG image (*.png);;", L"PNG image (*.png)\0*.png\0\0"s},
      {"", L""s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(WindowsFileFilter(c.filter), c.expected);
  }
}

TEST(ChosenFileNamesTest, JoinsTheFolderToEachNameOfASeveralFileChoice) {
  using namespace std::string_literals;
  // The buffer as the dialog fills it. A single choice is one full path. Several choices are the
  // folder, then each name, all separated by nulls and ended by two. "C:\\" with "a.nfo" gives
  // "C:\\a.nfo" without a doubled separator, and an empty buffer gives no names.
  const struct {
    std::wstring buffer;
    std::vector<std::string> expected;
  } cases[] = {
      {L"C:\\Релиз\\one.nfo\0\0"s, {"C:\\Релиз\\one.nfo"}},
      {L"C:\\Релиз\0a.nfo\0файл.diz\0\0"s, {"C:\\Релиз\\a.nfo", "C:\\Релиз\\файл.diz"}},
      {L"C:\\\0a.nfo\0b.exe\0\0"s, {"C:\\a.nfo", "C:\\b.exe"}},
      {L"\0\0"s, {}},
  };
  for (const auto& c : cases) {
    // The size includes the embedded nulls, which the "s" literals keep.
    EXPECT_EQ(ChosenFileNames(c.buffer.data(), c.buffer.size()), c.expected);
  }
}

// The cases: a trailing separator is dropped, missing levels are climbed, a file is no folder so
// "file.txt\\below" climbs to dir, a drive root stays as it is, and "" or a relative name that
// does not exist gives "".
TEST(NearestExistingFolderTest, ClimbsToTheNearestFolderThatExists) {
  const test::TempDir dir;
  std::filesystem::create_directories(test::Utf8Path(dir / "Релизы"));
  dir.Write("file.txt", "x");
  EXPECT_EQ(NearestExistingFolder(dir / "Релизы"), dir / "Релизы");
  EXPECT_EQ(NearestExistingFolder(dir / "Релизы\\"), dir / "Релизы");
  EXPECT_EQ(NearestExistingFolder(dir / "Релизы\\gone\\deeper"), dir / "Релизы");
  EXPECT_EQ(NearestExistingFolder(dir / "file.txt\\below"), dir.Folder());
  EXPECT_EQ(NearestExistingFolder("C:\\"), "C:\\");
  EXPECT_EQ(NearestExistingFolder(""), "");
  EXPECT_EQ(NearestExistingFolder("gone-relative"), "");
}

// ---------------------------------------------------------------- the progress window

class PackProgressTest : public OwnerWindow {
 protected:
  // The window's children of one class, in the order they were made.
  static std::vector<HWND> Children(HWND window, const wchar_t* childClass) {
    std::vector<HWND> found;
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == childClass) found.push_back(child);
    }
    return found;
  }
  static std::vector<std::string> Texts(HWND window) {
    std::vector<std::string> texts;
    for (HWND label : Children(window, L"Static")) texts.push_back(TextOf(label));
    return texts;
  }
  static std::vector<int> Positions(HWND window) {
    std::vector<int> positions;
    for (HWND bar : Children(window, PROGRESS_CLASSW)) {
      positions.push_back(static_cast<int>(::SendMessageW(bar, PBM_GETPOS, 0, 0)));
    }
    return positions;
  }
  // Reports while `duration` passes, as a Pack does, and says whether any
  // report asked to stop.
  static bool ReportFor(Win32PackProgress& progress, std::chrono::milliseconds duration) {
    bool stop = false;
    const auto until = Clock::now() + duration;
    while (Clock::now() < until) {
      // The call comes before "|| stop" so that Report still runs on every pass after a stop has
      // been asked; the other order would skip it.
      stop = progress.Report(PackProgress::Step::Adding, "a.nfo", 10, 5) || stop;
      std::this_thread::sleep_for(10ms);
    }
    return stop;
  }
};

TEST_F(PackProgressTest, AppearsOnlyAfterItsDelayModalToTheWindowAndGoesAtEnd) {
  // With the delay taken as milliseconds, as the sleeps below assume, the 300 ms of reports stay
  // under 600. The Report after the further 400 ms sleep, at about 700 ms, is past it.
  Win32PackProgress progress(owner_, 600);
  progress.Begin();
  EXPECT_FALSE(ReportFor(progress, 300ms));
  EXPECT_EQ(progress.Window(), nullptr);
  // Only the owner is visible on this thread, so no progress window has been shown yet.
  EXPECT_EQ(VisibleWindows(::GetCurrentThreadId()), std::vector<HWND>{owner_});
  EXPECT_TRUE(::IsWindowEnabled(owner_));

  std::this_thread::sleep_for(400ms);
  // The window appears on this Report once the delay has passed; the next line checks that it
  // exists.
  EXPECT_FALSE(progress.Report(PackProgress::Step::Adding, "C:\\Релиз\\файл.nfo", 40, 20));
  const HWND window = progress.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(TextOf(window), "Packing");
  EXPECT_EQ(::GetWindow(window, GW_OWNER), owner_);
  EXPECT_FALSE(::IsWindowEnabled(owner_));
  // The first label is the step's verb with the name, the second the first number as a percentage;
  // the bars take the two numbers in order.
  EXPECT_EQ(Texts(window), (std::vector<std::string>{"Packing C:\\Релиз\\файл.nfo", "40% of this file"}));
  EXPECT_EQ(Positions(window), (std::vector<int>{40, 20}));
  const std::vector<HWND> buttons = Children(window, L"Button");
  ASSERT_EQ(buttons.size(), 1U);
  EXPECT_EQ(TextOf(buttons.front()), "Cancel");

  EXPECT_FALSE(progress.Report(PackProgress::Step::Testing, "файл.nfo", 100, 90));
  EXPECT_EQ(Texts(window), (std::vector<std::string>{"Testing файл.nfo", "100% of this file"}));
  EXPECT_EQ(Positions(window), (std::vector<int>{100, 90}));

  progress.End();
  EXPECT_EQ(progress.Window(), nullptr);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(::IsWindowEnabled(owner_));
  // End also gives activation back to the owner.
  EXPECT_EQ(::GetActiveWindow(), owner_);
}

TEST_F(PackProgressTest, NeverAppearsWhenPackEndsBeforeTheDelay) {
  // Ending at once and then reporting past the 300 delay must still create no window.
  // ServeMessages dispatches anything pending, so a late window would show up in the checks below.
  Win32PackProgress progress(owner_, 300);
  progress.Begin();
  EXPECT_FALSE(progress.Report(PackProgress::Step::Adding, "a.nfo", 0, 0));
  progress.End();
  std::this_thread::sleep_for(400ms);
  EXPECT_FALSE(progress.Report(PackProgress::Step::Adding, "a.nfo", 100, 100));
  ServeMessages();
  EXPECT_EQ(progress.Window(), nullptr);
  EXPECT_EQ(VisibleWindows(::GetCurrentThreadId()), std::vector<HWND>{owner_});
  EXPECT_TRUE(::IsWindowEnabled(owner_));
}

TEST_F(PackProgressTest, CancelEscapeAndClosingTheWindowStopThePack) {
  const struct {
    const char* way;
    std::function<void(HWND window, HWND button)> cancel;
  } cases[] = {
      {"Cancel button", [](HWND, HWND button) { ::PostMessageW(button, BM_CLICK, 0, 0); }},
      {"Escape",
       [](HWND, HWND button) {
         ::PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
         ::PostMessageW(button, WM_KEYUP, VK_ESCAPE, 0xC0010001);
       }},
      {"close button", [](HWND window, HWND) { ::PostMessageW(window, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    // A delay of 0 makes the window appear on the first Report.
    Win32PackProgress progress(owner_, 0);
    progress.Begin();
    ASSERT_FALSE(progress.Report(PackProgress::Step::Adding, "a.nfo", 0, 0));
    const HWND window = progress.Window();
    ASSERT_NE(window, nullptr);
    const std::vector<HWND> buttons = Children(window, L"Button");
    ASSERT_EQ(buttons.size(), 1U);
    EXPECT_FALSE(progress.Report(PackProgress::Step::Adding, "a.nfo", 50, 10));

    c.cancel(window, buttons.front());
    // The cancel was only posted to this thread's window, and Report is the only call in between,
    // so Report handles the window's queued messages before it answers.
    EXPECT_TRUE(progress.Report(PackProgress::Step::Adding, "a.nfo", 100, 20));
    EXPECT_TRUE(progress.Report(PackProgress::Step::Testing, "a.nfo", 100, 30)) << "a Pack once cancelled stays so";
    EXPECT_TRUE(::IsWindow(window)) << "the window stays until Pack has stopped";

    progress.End();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(::IsWindowEnabled(owner_));
  }
}

TEST_F(PackProgressTest, TheOwnerTakesInputAgainWhenTheProgressIsDestroyedUnended) {
  HWND window = nullptr;
  {
    Win32PackProgress progress(owner_, 0);
    progress.Begin();
    // The answer is ignored; only the window matters here.
    progress.Report(PackProgress::Step::Adding, "a.nfo", 0, 0);
    window = progress.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(owner_));
  }
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(::IsWindowEnabled(owner_));
}

// ---------------------------------------------------------------- file dialogs and the folder browser

// The file dialogs as a user answers them: a name typed into the name box
// and the dialog's OK pressed.
class FileDialogTest : public OwnerWindow {
 protected:
  // Types `name` into the file dialog of `ui` and presses its OK button;
  // the dialog's caption, or empty when no dialog came.
  static std::string TypeNameAndConfirm(DWORD ui, const std::wstring& name) {
    // The callback below returns FALSE at the first Edit, which ends the enumeration.
    const HWND dialog = WaitForWindow(ui, L"#32770");
    if (dialog == nullptr) return {};
    // The name box is an edit inside the combo box with the name box's id.
    HWND edit = nullptr;
    ::EnumChildWindows(
        ::GetDlgItem(dialog, kFileNameComboId),
        [](HWND child, LPARAM found) -> BOOL {
          if (ClassOf(child) != L"Edit") return TRUE;
          *reinterpret_cast<HWND*>(found) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    // Falls back when the combo has no Edit child.
    if (edit == nullptr) edit = ::GetDlgItem(dialog, kFileNameEditId);
    const std::string caption = TextOf(dialog);
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return caption;
  }

  FileDialogRequest Request(const std::string& title, const std::string& folder) const {
    FileDialogRequest request;
    request.name = "TestDlg";
    request.title = title;
    request.folder = folder;
    request.filter = "NFO files (*.nfo *.diz);;All files (*)";
    return request;
  }
};

TEST_F(FileDialogTest, OpenTakesATypedNameOfAMissingFileAsItStands) {
  const test::TempDir dir;
  std::filesystem::create_directories(test::Utf8Path(dir / "Релизы"));
  // The dialogs must leave the process's current folder as they found it, checked by comparing
  // before and after.
  const std::string before = CurrentFolder();
  Win32Dialogs dialogs(owner_);
  std::string caption;
  Driver driver([&](DWORD ui) { caption = TypeNameAndConfirm(ui, L"новый отчёт"); });
  // The start folder is gone: the dialog opens at the nearest one above.
  const std::optional<std::string> chosen = dialogs.ChooseOpenFile(Request("Открыть шаблон", dir / "Релизы\\gone"));
  driver.Returned();
  EXPECT_EQ(caption, "Открыть шаблон");
  // The typed name is kept without a suffix even though no such file exists, joined to the nearest
  // existing folder above the start folder.
  EXPECT_EQ(chosen, dir / "Релизы\\новый отчёт");
  EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(FileDialogTest, SaveAddsTheDefaultSuffixToATypedName) {
  const test::TempDir dir;
  const std::string before = CurrentFolder();
  Win32Dialogs dialogs(owner_);
  FileDialogRequest request = Request("Save picture", dir.Folder());
  request.filter = "PNG image (*.png);;All files (*)";
  // "картинка" is typed without a suffix, so "png" is added and the result is "картинка.png".
  request.defaultSuffix = "png";
  // Longer than the name chosen: nothing of it may stay behind that name.
  request.fileName = "an-offered-name-" + std::string(120, 'x') + ".png";
  Driver driver([&](DWORD ui) { TypeNameAndConfirm(ui, L"картинка"); });
  const std::optional<std::string> chosen = dialogs.ChooseSaveFile(request);
  driver.Returned();
  EXPECT_EQ(chosen, dir / "картинка.png");
  EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(FileDialogTest, SeveralFilesComeBackAsFullPaths) {
  const test::TempDir dir;
  dir.Write("release.nfo", "n");
  dir.Write("файл.diz", "d");
  Win32Dialogs dialogs(owner_);
  // Quoted names separated by a space are the dialog's way of typing several files.
  Driver driver([&](DWORD ui) { TypeNameAndConfirm(ui, L"\"release.nfo\" \"файл.diz\""); });
  ChosenFiles chosen = dialogs.ChooseOpenFiles(Request("Select files for archivation", dir.Folder()));
  driver.Returned();
  // Sorted because the order of the returned names is not what this test checks.
  std::sort(chosen.files.begin(), chosen.files.end());
  EXPECT_EQ(chosen.files, (std::vector<std::string>{dir / "release.nfo", dir / "файл.diz"}));
  EXPECT_EQ(chosen.folder, dir.Folder());
}

TEST_F(FileDialogTest, CancelChoosesNothing) {
  const test::TempDir dir;
  Win32Dialogs dialogs(owner_);
  Driver driver([&](DWORD ui) {
    if (const HWND dialog = WaitForWindow(ui, L"#32770")) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  const std::optional<std::string> chosen = dialogs.ChooseOpenFile(Request("Open", dir.Folder()));
  driver.Returned();
  EXPECT_EQ(chosen, std::nullopt);
}

// The text of a tree's selected item.
std::wstring SelectedText(HWND tree) {
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  // TVGN_CARET asks for the selected item.
  item.hItem = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (item.hItem == nullptr) return {};
  wchar_t text[MAX_PATH] = {};
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  if (!::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
  return text;
}

TEST_F(FileDialogTest, TheFolderBrowserOpensAtTheNearestExistingFolder) {
  const test::TempDir dir;
  std::filesystem::create_directories(test::Utf8Path(dir / "Релизы"));
  Win32Dialogs dialogs(owner_);
  // Both styles of the browser get the same checks.
  for (FolderChooserStyle style : {FolderChooserStyle::NewStyle, FolderChooserStyle::Plain}) {
    SCOPED_TRACE(static_cast<int>(style));
    std::vector<std::string> texts;
    Driver driver([&](DWORD ui) {
      const HWND dialog = WaitForWindow(ui, L"#32770");
      if (dialog == nullptr) return;
      // The browser fills its tree and moves its selection down to the
      // start folder step by step: OK is pressed once the selection has
      // arrived there, or the wait is over.
      HWND tree = nullptr;
      ::EnumChildWindows(
          dialog,
          [](HWND child, LPARAM found) -> BOOL {
            if (ClassOf(child) != WC_TREEVIEWW) return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&tree));
      const auto until = Clock::now() + kFindTimeout;
      // The loop also ends when no tree was found, since then there is no selection to wait for.
      while (tree != nullptr && SelectedText(tree) != L"Релизы" && Clock::now() < until) {
        std::this_thread::sleep_for(20ms);
      }
      // Collects the text of every child so the prompt can be found whichever control shows it.
      for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        texts.push_back(TextOf(child));
      }
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const std::optional<std::string> chosen =
        dialogs.ChooseFolder(style, "Select folder for save:", dir / "Релизы\\gone\\deeper");
    driver.Returned();
    EXPECT_EQ(chosen, dir / "Релизы");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Select folder for save:"), texts.end());
  }
}

}  // namespace
}  // namespace varnock
