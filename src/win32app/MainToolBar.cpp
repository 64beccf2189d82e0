// The tool bar, built from the table both windows share.
#include "win32app/MainToolBar.h"

#include <algorithm>
#include <array>
#include <string>

#include "session/WindowTexts.h"
#include "win32app/ControlIds.h"
#include "win32app/Resources.h"

namespace varnock::win32 {
namespace {

// How long a button's tooltip stays up, in milliseconds (TTDT_AUTOPOP).
constexpr int kToolTipMilliseconds = 5000;

// The table's words as the system's controls take them, made once.
struct ToolWords {
  std::wstring caption;
  std::wstring hint;
};

const std::array<ToolWords, kToolBarEntries.size()>& Words() {
  // Built on the first call and kept for the program's life: the tool bar holds pointers to these
  // captions (iString), so they must outlive it. Separator entries keep empty strings.
  static const std::array<ToolWords, kToolBarEntries.size()> words = [] {
    std::array<ToolWords, kToolBarEntries.size()> made;
    for (size_t i = 0; i < kToolBarEntries.size(); ++i)
      if (!kToolBarEntries[i].separator) made[i] = {Wide(kToolBarEntries[i].caption), Wide(kToolBarEntries[i].hint)};
    return made;
  }();
  return words;
}

HIMAGELIST LoadStrip(int resource, int size) {
  HBITMAP strip = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  // The list takes size×size 32-bit images, with room for 9 from the start; ImageList_Add cuts the
  // strip into size-wide images. If the bitmap fails to load, the list stays empty and the buttons
  // show no images.
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, 9, 0);
  if (strip != nullptr) {
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
  }
  return list;
}

// The strip drawn for the scale nearest below the monitor's.
int ImageSize(const Scale& scale) {
  const int dpi = scale.Dpi();
  // 168 dpi and up takes the 48-pixel strip, 120 to 167 the 36, and anything lower the 24: 144 dpi
  // gives 36.
  return dpi >= 144 + 24 ? 48 : dpi >= 120 ? 36 : 24;
}

}  // namespace

MainToolBar::MainToolBar(HWND parent) {
  bar_ = CreateWindowExW(
      0, TOOLBARCLASSNAMEW, L"",
      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_TOP, 0, 0, 0,
      0, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(kToolBar)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // The tooltip window exists because of TBSTYLE_TOOLTIPS; without one, this step is skipped.
  if (HWND tips = reinterpret_cast<HWND>(SendMessageW(bar_, TB_GETTOOLTIPS, 0, 0))) {
    SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, kToolTipMilliseconds);
    // "Make NFO & DIZ preview" shows its "&".
    SetWindowLongPtrW(tips, GWL_STYLE, GetWindowLongPtrW(tips, GWL_STYLE) | TTS_NOPREFIX);
  }
}

MainToolBar::~MainToolBar() {
  if (normalImages_ != nullptr) ImageList_Destroy(normalImages_);
  if (hotImages_ != nullptr) ImageList_Destroy(hotImages_);
}

void MainToolBar::ApplyScale(const Scale& scale, const UiFonts& fonts, int clientWidth) {
  LoadImages(scale);
  // The buttons again, so that separators take the new width and the
  // captions are measured in the font of this scale.
  SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Font(FontKind::Window)), FALSE);
  while (SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar_, TB_DELETEBUTTON, 0, 0);
  // Every old button was deleted just before this, so the buttons are added to an empty bar.
  AddButtons(scale, fonts, clientWidth);
  SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
}

void MainToolBar::LoadImages(const Scale& scale) {
  const int size = ImageSize(scale);
  const int normal = size == 48 ? IDB_TOOLS_NORMAL_48 : size == 36 ? IDB_TOOLS_NORMAL_36 : IDB_TOOLS_NORMAL_24;
  const int hot = size == 48 ? IDB_TOOLS_HOT_48 : size == 36 ? IDB_TOOLS_HOT_36 : IDB_TOOLS_HOT_24;
  // The old lists are destroyed only after the bar holds the new ones, so it never points at a
  // destroyed list.
  HIMAGELIST oldNormal = normalImages_, oldHot = hotImages_;
  normalImages_ = LoadStrip(normal, size);
  hotImages_ = LoadStrip(hot, size);
  SendMessageW(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normalImages_));
  SendMessageW(bar_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages_));
  if (oldNormal != nullptr) ImageList_Destroy(oldNormal);
  if (oldHot != nullptr) ImageList_Destroy(oldHot);
}

void MainToolBar::AddButtons(const Scale& scale, const UiFonts& fonts, int clientWidth) {
  // Each button as wide as its caption: the system makes them all as wide
  // as the widest, which the window has no room for. Where the captions
  // need more than the window has, the separators give up their width.
  const int size = ImageSize(scale);
  // Indexed as the table is; separators keep a width of 0.
  std::array<int, kToolBarEntries.size()> widths{};
  int buttonsWidth = 0, separators = 0;
  for (size_t i = 0; i < kToolBarEntries.size(); ++i) {
    if (kToolBarEntries[i].separator) {
      ++separators;
      continue;
    }
    // The caption's width or the image size, whichever is larger, plus 6 scaled pixels.
    widths[i] = std::max(TextExtent(bar_, fonts.Font(FontKind::Window), Words()[i].caption), size) + scale.Px(6);
    buttonsWidth += widths[i];
  }
  // What the window has left after the buttons and a 4-pixel edge is shared among the separators.
  // If Px leaves numbers unchanged, a client width of 900 and buttons of 780 leave 116; with 4
  // separators that is 29, which is clamped to 20, and a negative room gives 6.
  const int room = clientWidth - buttonsWidth - scale.Px(4);
  // std::max keeps a table without separators from dividing by zero.
  const int separator = std::clamp(room / std::max(separators, 1), scale.Px(6), scale.Px(20));

  std::array<TBBUTTON, kToolBarEntries.size()> buttons{};
  for (size_t i = 0; i < kToolBarEntries.size(); ++i) {
    TBBUTTON& button = buttons[i];
    if (kToolBarEntries[i].separator) {
      // For a separator, iBitmap holds its width in pixels.
      button.iBitmap = separator;
      button.fsStyle = BTNS_SEP;
      continue;
    }
    button.iBitmap = kToolBarEntries[i].image;
    button.idCommand = CommandId(kToolBarEntries[i].command);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    // The pointer points into Words()' static strings, which outlive the bar.
    button.iString = reinterpret_cast<INT_PTR>(Words()[i].caption.c_str());
  }
  SendMessageW(bar_, TB_SETPADDING, 0, MAKELPARAM(scale.Px(6), scale.Px(4)));
  // All buttons go in at once. Each is then sized by its command id, because TB_SETBUTTONINFOW
  // finds a button by id unless TBIF_BYINDEX is set.
  SendMessageW(bar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  for (size_t i = 0; i < kToolBarEntries.size(); ++i) {
    if (kToolBarEntries[i].separator) continue;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_SIZE;
    // cx is a WORD, so the width is narrowed to 16 bits.
    info.cx = static_cast<WORD>(widths[i]);
    SendMessageW(bar_, TB_SETBUTTONINFOW, static_cast<WPARAM>(CommandId(kToolBarEntries[i].command)),
                 reinterpret_cast<LPARAM>(&info));
  }
}

int MainToolBar::Height(const Scale& scale) const {
  // The bar is autosized first, so that its rectangle matches the buttons it holds now; the height
  // returned is never less than 34 scaled pixels.
  SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
  RECT tools;
  GetWindowRect(bar_, &tools);
  return std::max(static_cast<int>(tools.bottom - tools.top), scale.Px(34));
}

const wchar_t* MainToolBar::HintAt(POINT screenPoint) const {
  POINT at = screenPoint;
  ScreenToClient(bar_, &at);
  const auto index = static_cast<int>(SendMessageW(bar_, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)));
  // TB_HITTEST gives a negative index when the point is on no button or on a separator.
  if (index < 0) return nullptr;
  TBBUTTON button{};
  SendMessageW(bar_, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
  // Through HintOf, so an id outside the tool commands gives null too.
  return HintOf(button.idCommand);
}

const wchar_t* MainToolBar::HintOf(int commandId) {
  const std::optional<ToolCommand> command = ToolCommandOf(commandId);
  // An id outside the range of tool commands has no hint; otherwise the first non-separator entry
  // with that command gives it.
  if (!command) return nullptr;
  for (size_t i = 0; i < kToolBarEntries.size(); ++i)
    if (!kToolBarEntries[i].separator && kToolBarEntries[i].command == *command) return Words()[i].hint.c_str();
  return nullptr;
}

}  // namespace varnock::win32
