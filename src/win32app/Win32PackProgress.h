// The window's progress for Pack: a small window of its own, owned by the
// main window and modal to it, shown once a Pack has run for half a second,
// with the file's and the whole Pack's progress and a Cancel button.
#pragma once

#include <windows.h>

#include <string>

#include "output/PackProgress.h"
#include "output/PackProgressClock.h"

namespace varnock {

class Win32PackProgress : public PackProgress {
 public:
  static constexpr int kShowAfterMilliseconds = PackProgressClock::kShowAfterMilliseconds;
  // The window's client width at 96 dots per inch; a long file name is
  // shortened in the middle to fit, so the window keeps its size and place.
  static constexpr int kClientWidth = 420;
  // The window class, for the tests and the window to recognise it by.
  static constexpr const wchar_t* kWindowClass = L"VarnockPackProgress";

  // `owner` is the main window (or a window in it); `showAfterMilliseconds`
  // is how long a Pack runs before the window appears.
  explicit Win32PackProgress(HWND owner, int showAfterMilliseconds = kShowAfterMilliseconds);
  ~Win32PackProgress() override;
  Win32PackProgress(const Win32PackProgress&) = delete;
  Win32PackProgress& operator=(const Win32PackProgress&) = delete;

  void Begin() override;
  // Updates the window and serves its messages, so that it repaints and
  // its Cancel button, Escape and its close button are seen, on the reports
  // the clock gives a turn (PackProgressClock::TurnOf). Until the
  // window is up only painting, timers and sent messages are served: clicks
  // and keys wait until Pack is over. Once cancelled, every later call
  // answers true.
  bool Report(Step step, const std::string& fileName, int filePercent, int overallPercent) override;
  // Destroys the window and gives the owner back its input and focus.
  void End() noexcept override;

  // The window while it is shown, else null.
  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Show();
  void Layout();
  void SetText(HWND control, std::wstring& shown, const std::wstring& text);

  HWND owner_;
  PackProgressClock clock_;

  HWND window_ = nullptr;
  HWND nameLabel_ = nullptr;
  HWND filePercentLabel_ = nullptr;
  HWND fileBar_ = nullptr;
  HWND overallBar_ = nullptr;
  HWND cancelButton_ = nullptr;
  HFONT font_ = nullptr;
  HWND focusBefore_ = nullptr;
  bool ownerWasEnabled_ = false;
  std::wstring nameShown_;
  std::wstring filePercentShown_;
};

}  // namespace varnock
