// The window on the system's own controls, made in the test's process and
// driven with window messages, as the system would send them. The logic
// behind each command is tested through the session; these check that the
// window is wired to it.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VarnockVersion.h"
#include "release/ProjectFile.h"
#include "release/ReleaseFields.h"
#include "render/TextExport.h"
#include "session/WindowTexts.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "win32app/Behaviours.h"
#include "win32app/ControlIds.h"
#include "win32app/PreviewPage.h"
#include "win32app/TfmMain.h"
#include "win32app/Ui.h"

namespace varnock::win32 {
namespace {

using test::TempDir;
using test::Utf8Path;

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto copy = std::filesystem::copy_options::recursive;
    std::filesystem::copy(Utf8Path(VARNOCK_ASSETS "/Data"), Utf8Path(folder_.File("Data")), copy);
    std::filesystem::copy(Utf8Path(VARNOCK_ASSETS "/Templates"), Utf8Path(folder_.File("Templates")), copy);
    std::filesystem::create_directory(Utf8Path(folder_.File("Projects")));
  }

  TfmMain& Open() {
    window_ = std::make_unique<TfmMain>(folder_.Path(), folder_.File("varnock.ini"), dialogs_, nullptr);
    window_->Show(SW_SHOWNORMAL);
    Pump();
    return *window_;
  }

  // Lets the window handle what it posted to itself.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND Box(const char* name) const {
    HWND box = window_->Control(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
  }
  std::string Text(const char* name) const { return ControlText(Box(name)); }
  void Type(const char* name, const std::string& text) const { SetControlText(Box(name), text); }
  void Click(ToolCommand command) const {
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(CommandId(command), BN_CLICKED), 0);
  }

  // A message as the loop takes it from the queue: the window's look at it
  // first, then the box it is for.
  void Deliver(HWND to, UINT message, WPARAM wParam, LPARAM lParam = 0) const {
    MSG queued{to, message, wParam, lParam, 0, {}};
    if (!window_->PreTranslate(queued)) SendMessageW(to, message, wParam, lParam);
  }

  static int TopLine(HWND memo) { return static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0)); }

  // What the program's own loop does with the queue: the window's look
  // first (the dialog keys), then the key's character, then the box.
  void PumpAsTheLoop() const {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (window_->PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // A key pressed and released in a box as the keyboard queues it; the loop
  // makes its character, so the box runs its own dialog-mode handling.
  void PressKey(HWND box, UINT key) const {
    SetFocus(box);
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(box, WM_KEYDOWN, key, scan | 1);
    PostMessageW(box, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30));
    PumpAsTheLoop();
  }

  // The tool bar's button with this caption, clicked with the mouse.
  bool ClickTool(const std::wstring& caption) const {
    HWND bar = window_->ToolBar();
    const auto count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TBBUTTON button{};
      SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
      if ((button.fsStyle & BTNS_SEP) != 0) continue;
      wchar_t text[64] = {};
      SendMessageW(bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(text));
      if (caption != text) continue;
      RECT place{};
      SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
      const LPARAM at = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
      SendMessageW(bar, WM_MOUSEMOVE, 0, at);
      SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageW(bar, WM_LBUTTONUP, 0, at);
      PumpAsTheLoop();
      return true;
    }
    return false;
  }

  TempDir folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TfmMain> window_;
};

TEST_F(Win32Window, OpensWithItsTitleFixedSizeAndFivePages) {
  TfmMain& window = Open();
  wchar_t title[64] = {};
  GetWindowTextW(window.Handle(), title, 64);
  EXPECT_EQ(Narrow(title), "Varnock v" VARNOCK_VERSION);

  const Scale scale(WindowDpi(window.Handle()));
  RECT outer;
  GetWindowRect(window.Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, scale.Px(TfmMain::kOuterWidth));
  // Taller only by what the captions under the tool images take.
  EXPECT_GE(outer.bottom - outer.top, scale.Px(TfmMain::kOuterHeight));
  RECT page;
  GetClientRect(window.PageWindow(Page::ReleaseInfo), &page);
  EXPECT_GE(page.bottom, scale.Px(440));
  // Minimised, never maximised or resized.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_STYLE));
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));

  const wchar_t* const captions[] = {L"Release Information", L"Team Info && Options", L"NFO Preview", L"DIZ Preview",
                                     L"About"};
  ASSERT_EQ(SendMessageW(window.PageControl(), TCM_GETITEMCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) {
    wchar_t caption[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 64;
    SendMessageW(window.PageControl(), TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::wstring(caption), captions[i]);
  }
  EXPECT_EQ(window.ActivePage(), Page::ReleaseInfo);
  EXPECT_TRUE(IsWindowVisible(window.PageWindow(Page::ReleaseInfo)));
  EXPECT_FALSE(IsWindowVisible(window.PageWindow(Page::TeamInfo)));
  // Start-up filled the pick lists and the previews from the shipped files.
  EXPECT_GT(SendMessageW(Box("cbReleaseType"), CB_GETCOUNT, 0, 0), 0);
  EXPECT_NE(window.NfoPage().Bytes(), "");
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

// Every frame of the record pages stands wholly inside its page, so that
// all four edges show, and no two frames share a line.
TEST_F(Win32Window, TheFramesOfEachPageStandInsideItApart) {
  TfmMain& window = Open();
  for (const Page page : {Page::ReleaseInfo, Page::TeamInfo}) {
    window.ShowPage(page);
    HWND pageWindow = window.PageWindow(page);
    RECT client;
    GetClientRect(pageWindow, &client);
    std::vector<std::pair<std::string, RECT>> frames;
    for (HWND child = GetWindow(pageWindow, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t type[16] = {};
      GetClassNameW(child, type, 16);
      if (lstrcmpiW(type, L"Button") != 0 || (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX) continue;
      RECT place;
      GetWindowRect(child, &place);
      MapWindowPoints(nullptr, pageWindow, reinterpret_cast<POINT*>(&place), 2);
      frames.emplace_back(ControlText(child), place);
    }
    ASSERT_GE(frames.size(), 3u);
    for (size_t i = 0; i < frames.size(); ++i) {
      const auto& [title, place] = frames[i];
      SCOPED_TRACE(title);
      EXPECT_GE(place.left, 0);
      EXPECT_GE(place.top, 0);
      EXPECT_LE(place.right, client.right);
      EXPECT_LE(place.bottom, client.bottom);
      for (size_t j = i + 1; j < frames.size(); ++j) {
        RECT shared;
        EXPECT_FALSE(IntersectRect(&shared, &place, &frames[j].second)) << "and " << frames[j].first;
      }
    }
  }
}

// The date box's drop button is as wide as the combo boxes' beside it and
// drops the calendar.
TEST_F(Win32Window, TheDateBoxDropButtonIsAsWideAsACombosAndDropsTheCalendar) {
  Open();
  HWND date = Box("dtReleaseDate");
  HWND drop = DateDropButton(date);
  ASSERT_NE(drop, nullptr);
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  ASSERT_TRUE(GetComboBoxInfo(Box("cbOS"), &combo));
  RECT button, box;
  GetWindowRect(drop, &button);
  GetWindowRect(date, &box);
  EXPECT_NEAR(button.right - button.left, combo.rcButton.right - combo.rcButton.left, 1);
  EXPECT_LE(button.right, box.right);
  EXPECT_TRUE(IsWindowVisible(drop));

  SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  HWND calendar = reinterpret_cast<HWND>(SendMessageW(date, DTM_GETMONTHCAL, 0, 0));
  EXPECT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar != nullptr && IsWindowVisible(calendar));
  SendMessageW(date, WM_KEYDOWN, VK_ESCAPE, 0);
}

// Each panel of the status bar holds its text with a margin inside its
// borders: the clock and today's date, and every hint the window gives.
TEST_F(Win32Window, TheStatusBarPanelsFitTheirTexts) {
  TfmMain& window = Open();
  SendMessageW(window.Handle(), WM_TIMER, kClockTimer, 0);
  HWND bar = window.StatusBar();
  const auto font = reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0));
  const Scale scale(WindowDpi(window.Handle()));
  const auto fits = [&](int part, const std::wstring& text) {
    RECT panel{};
    SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&panel));
    const int room = static_cast<int>(panel.right - panel.left) - scale.Px(4) - 2 * window.Status().Margin();
    EXPECT_GE(room, TextExtent(bar, font, text)) << "panel " << part << ": " << Narrow(text);
  };
  ASSERT_FALSE(window.Status().Text(1).empty());
  ASSERT_FALSE(window.Status().Text(2).empty());
  fits(1, window.Status().Text(1));
  fits(2, window.Status().Text(2));
  for (const char* hint : {kPreviewHint, kPictureToggleHint, kWriteSfvHint}) fits(0, Wide(hint));
  for (const ToolBarEntry& entry : kToolBarEntries)
    if (!entry.separator) fits(0, Wide(entry.hint));
}

TEST_F(Win32Window, TabVisitsTheBoxesOfEachPageInTheirOrder) {
  TfmMain& window = Open();
  const std::vector<std::vector<const char*>> pages = {
      {"edAppName", "edCopyright", "edURL", "cbTeamName", "cbSupplied", "cbCracked", "cbPackaged", "cbReleaseType",
       "cbProtection", "cbOS", "dtReleaseDate", "cbReleaseSize", "edFileName", "edFileNameType", "memDesc",
       "memInstall", "cbSuffix"},
      {"memTeamInfo", "memGreets", "rgrCharsetItem1", "cbDosPage", "edInsteadSpace", "chkLowerCase", "chkWriteSfv",
       "rgrArchiveNamesItem0"}};
  for (size_t page = 0; page < pages.size(); ++page) {
    window.ShowPage(page == 0 ? Page::ReleaseInfo : Page::TeamInfo);
    const std::vector<const char*>& order = pages[page];
    HWND at = Box(order.front());
    for (size_t i = 1; i <= order.size(); ++i) {
      HWND next = GetNextDlgTabItem(window.Handle(), at, FALSE);
      // An editable combo box's field is the stop; the box is its parent.
      if (GetParent(next) != window.PageWindow(page == 0 ? Page::ReleaseInfo : Page::TeamInfo)) next = GetParent(next);
      const char* expected = order[i % order.size()];
      EXPECT_EQ(next, Box(expected)) << "after " << order[i - 1] << " expected " << expected;
      at = next;
    }
  }
}

// Tab pressed from the first box of Team Info & Options, as the keyboard
// queues it, walks every box in the order they stand, each newer box right
// after the one beside it, and comes back to the first; Shift+Tab walks it
// backwards.
TEST_F(Win32Window, TabPressedWalksTeamInfoAndOptionsInTheOrderTheBoxesStand) {
  TfmMain& window = Open();
  window.ShowPage(Page::TeamInfo);
  const std::vector<std::string> order = {"memTeamInfo",    "memGreets",    "rgrCharsetItem1", "cbDosPage",
                                          "edInsteadSpace", "chkLowerCase", "chkWriteSfv",     "rgrArchiveNamesItem0"};
  const auto focused = [&]() -> std::string {
    HWND focus = GetFocus();
    for (const std::string& name : order)
      if (focus != nullptr && (focus == Box(name.c_str()) || IsChild(Box(name.c_str()), focus))) return name;
    return focus == nullptr ? "(none)" : "(other)";
  };
  const auto press = [&](bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PressKey(GetFocus(), VK_TAB);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  };
  SetFocus(Box("memTeamInfo"));
  std::vector<std::string> walked = {focused()};
  for (size_t i = 0; i < order.size(); ++i) {
    press(false);
    walked.push_back(focused());
  }
  std::vector<std::string> expected = order;
  expected.push_back(order.front());
  EXPECT_EQ(walked, expected);

  std::vector<std::string> back = {focused()};
  for (size_t i = 0; i < order.size(); ++i) {
    press(true);
    back.push_back(focused());
  }
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(back, expected);
}

TEST_F(Win32Window, TypingTheNameMakesTheReleaseFileName) {
  TfmMain& window = Open();
  HWND name = Box("edAppName");
  Type("edAppName", "Sample Editor 2.5");
  // A key released that was pressed elsewhere (the Enter that closed a
  // dialog) does not count; one typed here does.
  const std::string before = Text("edFileName");
  SendMessageW(name, WM_KEYUP, VK_RETURN, 0);
  EXPECT_EQ(Text("edFileName"), before);
  SendMessageW(name, WM_KEYDOWN, '5', 0);
  SendMessageW(name, WM_KEYUP, '5', 0);
  EXPECT_EQ(Text("edFileName"), "Sample_Editor_2.5");

  // With lower case chosen, the name and its type show in small letters.
  SendMessageW(Box("chkLowerCase"), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(kLowerCase, BN_CLICKED),
               reinterpret_cast<LPARAM>(Box("chkLowerCase")));
  Type("edAppName", "Редактор Sample");
  SendMessageW(name, WM_KEYDOWN, 'E', 0);
  SendMessageW(name, WM_KEYUP, 'E', 0);
  EXPECT_EQ(Text("edFileName"), "редактор_sample");
  EXPECT_EQ(Text("edFileNameType"), "full");
}

TEST_F(Win32Window, PreviewFillsBothPagesWithTheRenderedBytes) {
  TfmMain& window = Open();
  Type("edAppName", "Sample Editor 2.5");
  Type("memDesc", "First line\r\nВторая строка");
  Click(ToolCommand::PreviewNfo);
  EXPECT_EQ(window.ActivePage(), Page::NfoPreview);
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
  const PreviewResult expected = window.Session().RenderPreview(window.Record());
  ASSERT_TRUE(expected.nfo.rendered);
  ASSERT_TRUE(expected.diz.rendered);
  // Bytes in, the page's characters shown, the same bytes out.
  EXPECT_EQ(window.NfoPage().Bytes(), JoinLinesCrLf(expected.nfo.lines));
  EXPECT_EQ(window.DizPage().Bytes(), JoinLinesCrLf(expected.diz.lines));
  EXPECT_NE(ControlText(window.NfoPage().Memo()).find("Sample Editor 2.5"), std::string::npos);
  EXPECT_NE(ControlText(window.NfoPage().Memo()).find("Вторая строка"), std::string::npos);
  EXPECT_NE(ControlText(window.DizPage().Memo()).find("Sample Editor 2.5"), std::string::npos);
  // The box-drawing art shows as box drawing, not as Windows-1251 letters.
  EXPECT_NE(ControlText(window.DizPage().Memo()).find("\xE2\x94"), std::string::npos);
}

// The record's round trip through a project is the session's; the window's
// part is that every field reaches its box and comes back from it, and
// that Open Project puts what it read into the boxes.
TEST_F(Win32Window, EveryFieldGoesIntoItsBoxAndBackAndOpenProjectFillsThem) {
  TfmMain& window = Open();
  TReleaseInfo record = window.Record();
  int n = 0;
  for (const ReleaseField& field : kReleaseFields) {
    if (field.kind == FieldKind::Date) continue;
    record.*field.text = "Caf\u00E9 \u0420\u0435\u0434 \u03A9 " + std::to_string(++n);
    if (field.kind == FieldKind::Memo) record.*field.text += "\r\n  line two";
  }
  record.dtReleaseDate = Date{2007, 3, 5};
  window.ApplyRecord(record);
  EXPECT_EQ(window.Record(), record);

  const std::string project = folder_.File("Projects/round.vkp");
  dialogs_.SetNextFileName(project);
  window.Session().SaveProject(record);
  window.ApplyRecord(window.Session().StartRecord());
  // The record shown now is not the one saved: it is dropped on purpose.
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFileName(project);
  Click(ToolCommand::OpenProject);
  EXPECT_EQ(window.Record(), *window.Session().OpenProjectFile(project));
  EXPECT_EQ(window.Record(), record) << "the memos with the breaks they had, no more";
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Confirm|Save the changes to the project?"});
}

// What the memos show after Open Project is what they saved: the shipped
// sample, and memos of every shape, opened and saved again through the
// window are the same file.
TEST_F(Win32Window, AProjectOpenedAndSavedThroughTheWindowIsTheSameFile) {
  TfmMain& window = Open();
  std::filesystem::copy_file(Utf8Path(VARNOCK_ASSETS "/Projects/sample.vkp"),
                             Utf8Path(folder_.File("Projects/sample.vkp")));
  std::string sample = folder_.Read("Projects/sample.vkp");
  const auto setEntry = [](std::string& project, const std::string& key, const std::string& value) {
    const size_t at = project.find("\r\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t from = at + 3 + key.size();
    project.replace(from, project.find("\r\n", from) - from, value);
  };
  // The sample's date as this system's short date format writes it.
  setEntry(sample, "Release Date", window.Session().DateFormat().Format({2026, 12, 1}));
  std::string shapes = sample;
  setEntry(shapes, "Release iNFO", "");
  setEntry(shapes, "Installation", "{#}");
  setEntry(shapes, "Members", "a{#}{#}{#}b{#}{#}");
  setEntry(shapes, "Greetings", "one{#}two");
  for (const std::string& project : {sample, shapes}) {
    SCOPED_TRACE(project);
    folder_.Write("Projects/opened.vkp", project);
    dialogs_.SetNextFileName(folder_.File("Projects/opened.vkp"));
    Click(ToolCommand::OpenProject);
    dialogs_.SetNextFileName(folder_.File("Projects/saved.vkp"));
    Click(ToolCommand::SaveProject);
    EXPECT_EQ(folder_.Read("Projects/saved.vkp"), project);
  }
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

// A text of several lines put into a one-line box is one line in the
// notes: each break a space, the frame of every line whole.
TEST_F(Win32Window, ALineBreakInAOneLineBoxIsASpaceInTheNotes) {
  TfmMain& window = Open();
  Type("edAppName", "Sample\r\nEditor");
  Type("cbTeamName", "Northern\nLights");
  ASSERT_NE(Text("edAppName").find('\n'), std::string::npos) << "the box holds the break as set";
  Click(ToolCommand::PreviewNfo);
  TReleaseInfo spaced = window.Record();
  spaced.edAppName = "Sample Editor";
  spaced.cbTeamName = "Northern Lights";
  const PreviewResult expected = window.Session().RenderPreview(spaced);
  ASSERT_TRUE(expected.nfo.rendered);
  EXPECT_EQ(window.NfoPage().Bytes(), JoinLinesCrLf(expected.nfo.lines));
  EXPECT_NE(window.NfoPage().Bytes().find("Sample Editor"), std::string::npos);
  EXPECT_NE(window.NfoPage().Bytes().find("Northern Lights"), std::string::npos);
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

// The release file name at start follows the options as a typed one does.
TEST_F(Win32Window, TheStartReleaseFileNameFollowsTheOptions) {
  folder_.Write("varnock.ini", "[Options]\r\nInsteadSpace=-\r\nReleaseLowerCase=1\r\n");
  Open();
  EXPECT_EQ(Text("edAppName"), "Application name");
  EXPECT_EQ(Text("edFileName"), "application-name");
}

// A saved place off the monitors, or partly off them, opens wholly on the
// work area of one; one that fits stays as saved.
TEST_F(Win32Window, ASavedPlaceOffTheScreenOpensWhollyOnIt) {
  const struct {
    const char* file;
    bool kept;
  } cases[] = {
      {"[Position]\r\nLeft=2000\r\nTop=1500\r\n", false},
      {"[Position]\r\nLeft=-900\r\nTop=-700\r\n", false},
      {"[Position]\r\nLeft=150\r\nTop=-30\r\n", false},
      {"[Position]\r\nLeft=-2147483648\r\nTop=2147483647\r\n", false},
      {"[Position]\r\nLeft=9\r\nTop=11\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    folder_.Write("varnock.ini", c.file);
    TfmMain& window = Open();
    RECT outer;
    GetWindowRect(window.Handle(), &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    EXPECT_GE(outer.left, work.left);
    EXPECT_GE(outer.top, work.top);
    EXPECT_LE(outer.right, work.right);
    EXPECT_LE(outer.bottom, work.bottom);
    if (c.kept) {
      EXPECT_EQ(outer.left, 9);
      EXPECT_EQ(outer.top, 11);
    }
    window_.reset();
  }
}

TEST_F(Win32Window, ClosingWritesTheSettingsFileWithTheOptions) {
  TfmMain& window = Open();
  SendMessageW(Box("chkLowerCase"), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(Box("rgrCharsetItem1"), BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageW(Box("rgrCharsetItem0"), BM_SETCHECK, BST_CHECKED, 0);
  SetWindowPos(window.Handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_FALSE(std::filesystem::exists(Utf8Path(folder_.File("varnock.ini"))));
  SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window.Handle()));
  const std::string settings = folder_.Read("varnock.ini");
  EXPECT_NE(settings.find("Left=40"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Top=30"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Charset=0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("ReleaseLowerCase=1"), std::string::npos) << settings;

  // The next start reads them back.
  TfmMain again(folder_.Path(), folder_.File("varnock.ini"), dialogs_, nullptr);
  RECT place;
  GetWindowRect(again.Handle(), &place);
  EXPECT_EQ(place.left, 40);
  EXPECT_EQ(place.top, 30);
  EXPECT_EQ(SendMessageW(again.Control("chkLowerCase"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(again.Control("rgrCharsetItem0"), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Win32Window, PreviewKeysAndWheelScrollThePageShownWhereverTheFocusIs) {
  TfmMain& window = Open();
  Type("memDesc", std::string(200, 'x'));
  Click(ToolCommand::PreviewNfo);
  HWND memo = window.NfoPage().Memo();
  HWND focus = Box("edAppName");
  ASSERT_EQ(TopLine(memo), 0);
  Deliver(focus, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(TopLine(memo), 1);
  Deliver(focus, WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(TopLine(memo), 1);
  // One notch towards the user: three lines down; one away: three up.
  Deliver(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
  EXPECT_EQ(TopLine(memo), 4);
  Deliver(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA));
  EXPECT_EQ(TopLine(memo), 1);

  // On the record's pages the keys are the boxes' own.
  window.ShowPage(Page::ReleaseInfo);
  Deliver(focus, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(TopLine(memo), 1);

  // The About page shows its art, and scrolls the same way.
  window.ShowPage(Page::About);
  HWND about = window.ScrollTarget();
  ASSERT_NE(about, nullptr);
  EXPECT_NE(ControlText(about).find("\xE2\x95\x94"), std::string::npos);  // a CP866 corner, drawn
  Deliver(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
  EXPECT_EQ(TopLine(about), 3);
  Deliver(focus, WM_KEYDOWN, VK_NEXT);
  EXPECT_GT(TopLine(about), 3);
}

TEST_F(Win32Window, AComboTakesTheWheelOnlyWithTheFocus) {
  Open();
  HWND types = Box("cbReleaseType");
  ASSERT_GT(SendMessageW(types, CB_GETCOUNT, 0, 0), 2);
  SendMessageW(types, CB_SETCURSEL, 1, 0);
  const std::string notes = Text("memInstall");
  SetFocus(Box("edAppName"));
  SendMessageW(types, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text("memInstall"), notes);
  // With the focus it is the box's wheel.
  SetFocus(types);
  SendMessageW(types, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 2);
}

// Choosing another DOS page or charset shows the previews' bytes through
// the page it names at once, without a Preview; an edit made in a preview
// stays.
TEST_F(Win32Window, TheDosPageAndTheCharsetRedrawThePreviewsAtOnceKeepingEdits) {
  TfmMain& window = Open();
  // A box corner and a letter: "╔é" in CP437, "╔В" in CP866, "Й‚" in 1251.
  window.NfoPage().SetLines({"\xC9\x82"});
  HWND memo = window.NfoPage().Memo();
  // An edit by hand at the end.
  const int end = GetWindowTextLengthW(memo);
  SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"ok"));
  const std::string bytes = window.NfoPage().Bytes();
  ASSERT_EQ(bytes, "\xC9\x82\r\nok");

  const auto pickDosPage = [&](int item) {
    SendMessageW(Box("cbDosPage"), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(kDosPage, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Box("cbDosPage")));
  };
  const auto clickCharset = [&](int item) {
    SendMessageW(Box("rgrCharsetItem0"), BM_SETCHECK, item == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(Box("rgrCharsetItem1"), BM_SETCHECK, item == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    const char* name = item == 0 ? "rgrCharsetItem0" : "rgrCharsetItem1";
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(item == 0 ? kCharsetWindows : kCharsetDos, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Box(name)));
  };
  const struct {
    const char* what;
    std::function<void()> change;
    const wchar_t* shown;
  } steps[] = {
      {"CP437 chosen", [&] { pickDosPage(1); }, L"\u2554\u00E9\r\nok"},
      {"cp1251 (Windows) chosen", [&] { clickCharset(0); }, L"\u0419\u201A\r\nok"},
      {"cp866 (DOS) chosen again, in CP437", [&] { clickCharset(1); }, L"\u2554\u00E9\r\nok"},
      {"CP866 chosen", [&] { pickDosPage(0); }, L"\u2554\u0412\r\nok"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(ControlWideText(memo), step.shown);
    EXPECT_EQ(window.NfoPage().Bytes(), bytes);
  }
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

TEST_F(Win32Window, TheBoxMenusSaveAPictureAndShowAnyFileInPlaceOfThePages) {
  TfmMain& window = Open();
  Click(ToolCommand::PreviewNfo);
  const auto pick = [](int entry) { return [entry](HMENU) { return entry; }; };

  // Save as PNG... writes the page's picture.
  const std::string png = folder_.File("nfo.png");
  dialogs_.SetNextFileName(png);
  EXPECT_EQ(window.BoxMenu(window.NfoPage().Memo(), POINT{0, 0}, pick(kMenuSavePng)), kMenuSavePng);
  EXPECT_EQ(folder_.Read("nfo.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));

  // Open NFO to view... shows a file's picture in place of the pages, its
  // page named in the line above it, until a key returns.
  const std::string viewed = folder_.File("Templates/NFO/cp437.asc");
  dialogs_.SetNextFileName(viewed);
  window.BoxMenu(window.NfoPage().Memo(), POINT{0, 0}, pick(kMenuOpenView));
  ASSERT_TRUE(window.ShowingFileView());
  EXPECT_FALSE(IsWindowVisible(window.PageControl()));
  EXPECT_TRUE(IsWindowVisible(window.FileView()));
  EXPECT_GT(PictureSize(window.FileView()).cy, 0);
  EXPECT_NE(window.FileViewLine().find("(CP866): any key or a click returns"), std::string::npos)
      << window.FileViewLine();
  window.BoxMenu(window.FileView(), POINT{0, 0}, pick(kMenuPage437));
  EXPECT_NE(window.FileViewLine().find("(CP437)"), std::string::npos) << window.FileViewLine();
  SendMessageW(window.FileView(), WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(window.ShowingFileView());
  EXPECT_TRUE(IsWindowVisible(window.PageControl()));
  EXPECT_EQ(window.ActivePage(), Page::NfoPreview);
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();

  // A file that cannot be read is said, and the pages stay.
  dialogs_.SetNextFileName(folder_.File("no such.nfo"));
  window.BoxMenu(window.NfoPage().Memo(), POINT{0, 0}, pick(kMenuOpenView));
  EXPECT_FALSE(window.ShowingFileView());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Varnock");
}

// "Save as UTF-8 text..." and "Save as HTML..." stand in the previews'
// menus, over the text and the picture alike, and in the view's; each saves
// what its box shows, through the session's one command.
TEST_F(Win32Window, TheBoxMenusSaveThePreviewsAndTheViewedFileAsUtf8AndHtml) {
  const auto labelOf = [](HMENU menu, int id) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(id), text, 64, MF_BYCOMMAND);
    return std::wstring(text);
  };
  for (const MenuBox box : {MenuBox::PreviewText, MenuBox::PreviewPicture, MenuBox::FileView, MenuBox::AboutText}) {
    SCOPED_TRACE(static_cast<int>(box));
    HMENU menu = MakeBoxMenu(BoxMenuState{box});
    const bool offered = box != MenuBox::AboutText;
    EXPECT_EQ(labelOf(menu, kMenuSaveUtf8), offered ? L"Save as UTF-8 text..." : L"");
    EXPECT_EQ(labelOf(menu, kMenuSaveHtml), offered ? L"Save as HTML..." : L"");
    DestroyMenu(menu);
  }

  TfmMain& window = Open();
  Click(ToolCommand::PreviewNfo);
  const auto pick = [](int entry) { return [entry](HMENU) { return entry; }; };
  dialogs_.SetNextFileName(folder_.File("nfo.txt"));
  window.BoxMenu(window.NfoPage().Memo(), POINT{0, 0}, pick(kMenuSaveUtf8));
  EXPECT_EQ(dialogs_.FileRequests().back().name, "SaveTextDlg");
  EXPECT_EQ(folder_.Read("nfo.txt"), ScreenTextUtf8(window.NfoPage().Bytes(), window.NfoPage().DisplayCodePage()));
  dialogs_.SetNextFileName(folder_.File("diz.html"));
  window.BoxMenu(window.DizPage().PictureWindow(), POINT{0, 0}, pick(kMenuSaveHtml));
  EXPECT_EQ(folder_.Read("diz.html"),
            ScreenTextHtml(window.DizPage().Bytes(), window.DizPage().DisplayCodePage(), "diz"));

  // The viewed file, through the page it is shown in, beside it under its name.
  folder_.Write("art.nfo",
                "A\xE1\r\n\xDB\x1A"
                "after");
  dialogs_.SetNextFileName(folder_.File("art.nfo"));
  window.BoxMenu(window.NfoPage().Memo(), POINT{0, 0}, pick(kMenuOpenView));
  ASSERT_TRUE(window.ShowingFileView());
  window.BoxMenu(window.FileView(), POINT{0, 0}, pick(kMenuPage437));
  dialogs_.SetNextFileName(folder_.File("art.nfo.txt"));
  window.BoxMenu(window.FileView(), POINT{0, 0}, pick(kMenuSaveUtf8));
  EXPECT_EQ(dialogs_.FileRequests().back().fileName, "art.nfo.txt");
  EXPECT_EQ(folder_.Read("art.nfo.txt"), "A\u00DF\r\n\u2588\u2192after");
  dialogs_.SetNextFileName(folder_.File("art.nfo.html"));
  window.BoxMenu(window.FileView(), POINT{0, 0}, pick(kMenuSaveHtml));
  EXPECT_EQ(folder_.Read("art.nfo.html"), ScreenTextHtml(folder_.Read("art.nfo"), CodePage::Cp437, "art.nfo"));
  EXPECT_TRUE(window.ShowingFileView());
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

TEST_F(Win32Window, EscInAnyMultiLineBoxLosesNothing) {
  TfmMain& window = Open();
  Type("edAppName", "Sample Editor 2.5");
  Type("cbTeamName", "Team Ω");
  Type("memDesc", "First line\r\nВторая строка\r\n");
  Type("memInstall", "Unpack and run\r\n");
  Type("memTeamInfo", "nyx - code\r\n");
  Type("memGreets", "all friends\r\n");
  Click(ToolCommand::PreviewNfo);
  ASSERT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
  const TReleaseInfo record = window.Record();
  const std::string nfo = window.NfoPage().Bytes();
  const std::string diz = window.DizPage().Bytes();
  ASSERT_NE(nfo.find("Sample Editor 2.5"), std::string::npos);

  window.ShowPage(Page::About);
  HWND about = window.ScrollTarget();
  const struct {
    Page page;
    HWND box;
  } boxes[] = {{Page::ReleaseInfo, Box("memDesc")},
               {Page::ReleaseInfo, Box("memInstall")},
               {Page::TeamInfo, Box("memTeamInfo")},
               {Page::TeamInfo, Box("memGreets")},
               {Page::NfoPreview, window.NfoPage().Memo()},
               {Page::DizPreview, window.DizPage().Memo()},
               {Page::About, about}};
  for (const auto& [page, box] : boxes) {
    window.ShowPage(page);
    PressKey(box, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(box)) << "box on page " << static_cast<int>(page);
  }
  // Every page and every box is still there, holding what it held.
  ASSERT_TRUE(IsWindow(window.Handle()));
  for (int page = 0; page < kPageCount; ++page)
    EXPECT_TRUE(IsWindow(window.PageWindow(static_cast<Page>(page)))) << "page " << page;
  for (const ReleaseField& field : kReleaseFields) EXPECT_TRUE(IsWindow(Box(field.name))) << field.name;
  EXPECT_EQ(window.Record(), record);
  EXPECT_EQ(window.NfoPage().Bytes(), nfo);
  EXPECT_EQ(window.DizPage().Bytes(), diz);

  // Save writes the notes the previews hold, Save Project the record.
  const std::string out = folder_.File("out");
  std::filesystem::create_directory(Utf8Path(out));
  dialogs_.SetNextFolder(out);
  Click(ToolCommand::Save);
  EXPECT_EQ(folder_.Read("out/" + record.cbSuffix + ".nfo"), nfo);
  EXPECT_EQ(folder_.Read("out/file_id.diz"), diz);
  const std::string project = folder_.File("Projects/esc.vkp");
  dialogs_.SetNextFileName(project);
  Click(ToolCommand::SaveProject);
  const std::string saved = folder_.Read("Projects/esc.vkp");
  for (const char* value : {"Sample Editor 2.5", "First line", "Unpack and run", "nyx - code", "all friends"})
    EXPECT_NE(saved.find(value), std::string::npos) << value << " in\n" << saved;
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

TEST_F(Win32Window, EnterInAPreviewStartsANewLineWhereTheUserTypes) {
  TfmMain& window = Open();
  Click(ToolCommand::PreviewNfo);
  for (PreviewPage* page : {&window.NfoPage(), &window.DizPage()}) {
    window.ShowPage(page == &window.NfoPage() ? Page::NfoPreview : Page::DizPreview);
    const std::string before = page->Bytes();
    SendMessageW(page->Memo(), EM_SETSEL, 0, 0);
    PressKey(page->Memo(), VK_RETURN);
    EXPECT_EQ(page->Bytes(), "\r\n" + before) << page->Memo();
  }
}

TEST_F(Win32Window, EachToolButtonGoesWhereItsCaptionSaysWithTheFileViewOpenOrNot) {
  // What a click on each button shows: the page it brings, or the chooser
  // it opens (cancelled here), or the folder chooser of Save.
  const struct {
    const wchar_t* caption;
    std::optional<Page> page;
    const char* dialog;
  } tools[] = {
      {L"Open Project", std::nullopt, "OpenDlg"},   {L"Save Project", std::nullopt, "SaveDlg"},
      {L"1. Load NFO", std::nullopt, "OpenNFO"},    {L"2. Load DIZ", std::nullopt, "OpenDIZ"},
      {L"3. Preview", Page::NfoPreview, ""},        {L"4. Save", std::nullopt, "folder"},
      {L"5. Pack it!", std::nullopt, "OpenForZIP"}, {L"About", Page::About, ""},
  };
  const std::string viewed = folder_.File("Templates/NFO/cp437.asc");
  for (const bool viewing : {false, true}) {
    TfmMain& window = Open();
    for (const auto& tool : tools) {
      const std::string what = Narrow(tool.caption) + (viewing ? " over the file view" : "");
      window.ShowPage(Page::TeamInfo);
      if (viewing) {
        window.ViewFile(viewed);
        ASSERT_TRUE(window.ShowingFileView());
      }
      dialogs_.ClearRecords();
      ASSERT_TRUE(ClickTool(tool.caption)) << what;
      EXPECT_FALSE(window.ShowingFileView()) << what;
      EXPECT_TRUE(IsWindowVisible(window.PageControl())) << what;
      if (tool.page) {
        EXPECT_EQ(window.ActivePage(), *tool.page) << what;
        EXPECT_TRUE(IsWindowVisible(window.PageWindow(*tool.page))) << what;
      }
      const std::string asked = !dialogs_.FileRequests().empty()     ? dialogs_.FileRequests().back().name
                                : !dialogs_.FolderRequests().empty() ? std::string("folder")
                                                                     : std::string();
      EXPECT_EQ(asked, tool.dialog) << what;
    }
    // Exit closes the window, over the file view too.
    if (viewing) window.ViewFile(viewed);
    ASSERT_TRUE(ClickTool(L"Exit"));
    EXPECT_FALSE(IsWindow(window.Handle())) << (viewing ? "over the file view" : "");
  }
}

// Whatever way a new name comes in besides keys released in the box (a
// paste, characters an input method sends, the box's Undo), the release
// file name follows it; what the program puts there rebuilds nothing.
TEST_F(Win32Window, TheReleaseFileNameFollowsEveryChangeOfTheUsersToTheName) {
  // With small letters chosen, a rebuild would lower the boxes too.
  folder_.Write("varnock.ini", "[Options]\r\nReleaseLowerCase=1\r\n");
  TfmMain& window = Open();
  // Start-up's own rule gives the name; no rebuild lowered the type.
  EXPECT_EQ(Text("edFileName"), "application_name");
  EXPECT_EQ(Text("edFileNameType"), "Full");
  TReleaseInfo saved = window.Record();
  saved.edAppName = "Other App";
  saved.edFileName = "Kept As Saved";
  const std::string project = folder_.File("Projects/kept.vkp");
  SaveProject(project, saved);
  dialogs_.SetNextFileName(project);
  Click(ToolCommand::OpenProject);
  EXPECT_EQ(Text("edAppName"), "Other App");
  EXPECT_EQ(Text("edFileName"), "Kept As Saved") << "Open Project rebuilds nothing";
  EXPECT_EQ(Text("edFileNameType"), "Full");
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();

  HWND name = Box("edAppName");
  const auto toClipboard = [&](const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(window.Handle()));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  };
  const struct {
    const char* way;
    std::function<void()> change;
    const char* fileName;
  } ways[] = {
      {"paste over the name",
       [&] {
         toClipboard(L"Pasted Name");
         SendMessageW(name, EM_SETSEL, 0, -1);
         SendMessageW(name, WM_PASTE, 0, 0);
       },
       "pasted_name"},
      {"an input method's characters",
       [&] {
         SendMessageW(name, EM_SETSEL, 11, 11);
         for (const wchar_t unit : std::wstring(L" \U0001F600")) SendMessageW(name, WM_CHAR, unit, 1);
       },
       "pasted_name_\xF0\x9F\x98\x80"},
      // How much the box's Undo takes back is the system's.
      {"undo", [&] { SendMessageW(name, EM_UNDO, 0, 0); }, nullptr},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    const std::string before = Text("edAppName");
    w.change();
    ASSERT_NE(Text("edAppName"), before);
    EXPECT_EQ(Text("edFileName"),
              w.fileName != nullptr ? w.fileName : window.Session().ReleaseFileNameFor(Text("edAppName")));
    EXPECT_EQ(Text("edFileNameType"), "full") << "the boxes follow the option as at a key released";
  }
}

// The close button and Alt+F4 (the system's close command), a close
// message and Exit, each with each answer to the question a changed
// record brings.
TEST_F(Win32Window, ClosingAsksBeforeDroppingAChangedRecord) {
  enum class Close { Message, SystemCommand, Exit };
  const struct {
    const char* name;
    Close close;
    bool typed;
    std::optional<MessageAnswer> answer;  // nullopt: nothing asked
    std::optional<bool> saveChosen;       // after Yes: a file chosen or the Save dialog cancelled
    bool closes;
  } cases[] = {
      {"options only, Alt+F4", Close::SystemCommand, false, std::nullopt, std::nullopt, true},
      {"typed, no, Exit", Close::Exit, true, MessageAnswer::No, std::nullopt, true},
      {"typed, cancel, Alt+F4", Close::SystemCommand, true, MessageAnswer::Cancel, std::nullopt, false},
      {"typed, yes and saved", Close::Message, true, MessageAnswer::Yes, true, true},
      {"typed, yes, save cancelled, Exit", Close::Exit, true, MessageAnswer::Yes, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Utf8Path(folder_.File("varnock.ini")));
    dialogs_.ClearRecords();
    TfmMain& window = Open();
    SendMessageW(Box("chkLowerCase"), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(kLowerCase, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Box("chkLowerCase")));
    SetControlText(window.NfoPage().Memo(), "edited preview");
    if (c.typed) PressKey(Box("edURL"), 'X');
    if (c.answer) dialogs_.SetNextAnswer(*c.answer);
    const std::string project = folder_.File("Projects/case" + std::to_string(++n) + ".vkp");
    if (c.saveChosen) dialogs_.SetNextFileName(*c.saveChosen ? std::optional(project) : std::nullopt);
    switch (c.close) {
      case Close::Message: SendMessageW(window.Handle(), WM_CLOSE, 0, 0); break;
      case Close::SystemCommand: SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
      case Close::Exit: ASSERT_TRUE(ClickTool(L"Exit")); break;
    }
    Pump();
    EXPECT_EQ(dialogs_.Boxes(), c.answer ? std::vector<std::string>{"Confirm|Save the changes to the project?"}
                                         : std::vector<std::string>{});
    EXPECT_EQ(IsWindow(window.Handle()) == FALSE, c.closes);
    EXPECT_EQ(std::filesystem::exists(Utf8Path(folder_.File("varnock.ini"))), c.closes);
    EXPECT_EQ(std::filesystem::exists(Utf8Path(project)), c.saveChosen.value_or(false));
    if (!c.closes) {
      EXPECT_EQ(ControlText(Box("edURL")).find('x'), 0u) << "the typed work is there";
      dialogs_.SetNextAnswer(MessageAnswer::No);
      SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
      EXPECT_FALSE(IsWindow(window.Handle()));
    }
    window_.reset();
  }
}

// Open Project asks the same first; what it opened and what Save Project
// wrote count as unchanged.
TEST_F(Win32Window, OpenProjectAsksBeforeDroppingAChangedRecord) {
  TfmMain& window = Open();
  TReleaseInfo other = window.Record();
  other.edAppName = "Other App";
  const std::string project = folder_.File("Projects/other.vkp");
  SaveProject(project, other);
  PressKey(Box("edCopyright"), 'Y');
  const TReleaseInfo typed = window.Record();

  dialogs_.SetNextAnswer(MessageAnswer::Cancel);
  Click(ToolCommand::OpenProject);
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Confirm|Save the changes to the project?"});
  EXPECT_TRUE(dialogs_.FileRequests().empty()) << "Cancel shows no Open dialog";
  EXPECT_EQ(window.Record(), typed);

  dialogs_.ClearRecords();
  dialogs_.SetNextAnswer(MessageAnswer::No);
  dialogs_.SetNextFileName(project);
  Click(ToolCommand::OpenProject);
  EXPECT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(Text("edAppName"), "Other App");

  dialogs_.ClearRecords();
  PressKey(Box("edURL"), 'Z');
  dialogs_.SetNextFileName(folder_.File("Projects/saved.vkp"));
  Click(ToolCommand::SaveProject);
  SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window.Handle()));
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
}

// Arrowing through the release types over notes typed by hand asks once;
// after No every type passes by and the notes stay.
TEST_F(Win32Window, ArrowingThroughTheTypesAsksOnceBeforeReplacingTypedNotes) {
  TfmMain& window = Open();
  HWND types = Box("cbReleaseType");
  ASSERT_GE(SendMessageW(types, CB_GETCOUNT, 0, 0), 4);
  const auto entry = [&](int index) {
    wchar_t text[64] = {};
    SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return Narrow(text);
  };
  // The list goes on from the type shown: the first Down is the next one.
  ASSERT_EQ(entry(static_cast<int>(SendMessageW(types, CB_GETCURSEL, 0, 0))), Text("cbReleaseType"));
  Type("memInstall", "My own steps\r\n");
  dialogs_.SetNextAnswer(MessageAnswer::No);
  std::string firstPicked;
  for (int i = 0; i < 3; ++i) {
    PressKey(types, VK_DOWN);
    const std::string picked = entry(static_cast<int>(SendMessageW(types, CB_GETCURSEL, 0, 0)));
    if (firstPicked.empty()) firstPicked = picked;
    EXPECT_EQ(window.Record().edFileNameType, picked);
    EXPECT_EQ(Text("memInstall"), "My own steps\r\n");
  }
  EXPECT_NE(firstPicked, entry(0)) << "the first Down left the type shown";
  EXPECT_NE(window.Record().edFileNameType, firstPicked) << "the arrows went through the list";
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Confirm|Replace the installation notes with the notes for \"" +
                                                       firstPicked + "\"?"});
}

}  // namespace
}  // namespace varnock::win32
