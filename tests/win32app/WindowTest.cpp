// The window on the system's own controls, made in the test's process and
// driven with window messages, as the system would send them. The logic
// behind each command is tested through the session; these check that the
// window is wired to it.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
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
  void Click(int command) const { SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0); }

  // A message as the loop takes it from the queue: the window's look at it
  // first, then the box it is for.
  void Deliver(HWND to, UINT message, WPARAM wParam, LPARAM lParam = 0) const {
    MSG queued{to, message, wParam, lParam, 0, {}};
    if (!window_->PreTranslate(queued)) SendMessageW(to, message, wParam, lParam);
  }

  static int TopLine(HWND memo) { return static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0)); }

  TempDir folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TfmMain> window_;
};

TEST_F(Win32Window, OpensWithItsTitleFixedSizeAndFivePages) {
  TfmMain& window = Open();
  wchar_t title[64] = {};
  GetWindowTextW(window.Handle(), title, 64);
  EXPECT_EQ(std::wstring(title), L"Varnock v1.23");

  const Scale scale(WindowDpi(window.Handle()));
  RECT outer;
  GetWindowRect(window.Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, scale.Px(TfmMain::kOuterWidth));
  // Taller only by what the captions under the tool images take.
  EXPECT_GE(outer.bottom - outer.top, scale.Px(TfmMain::kOuterHeight));
  RECT page;
  GetClientRect(window.PageWindow(TfmMain::kReleaseInfo), &page);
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
  EXPECT_EQ(window.ActivePage(), TfmMain::kReleaseInfo);
  EXPECT_TRUE(IsWindowVisible(window.PageWindow(TfmMain::kReleaseInfo)));
  EXPECT_FALSE(IsWindowVisible(window.PageWindow(TfmMain::kTeamInfo)));
  // Start-up filled the pick lists and the previews from the shipped files.
  EXPECT_GT(SendMessageW(Box("cbReleaseType"), CB_GETCOUNT, 0, 0), 0);
  EXPECT_NE(window.NfoPage().Bytes(), "");
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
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
    window.ShowPage(page == 0 ? TfmMain::kReleaseInfo : TfmMain::kTeamInfo);
    const std::vector<const char*>& order = pages[page];
    HWND at = Box(order.front());
    for (size_t i = 1; i <= order.size(); ++i) {
      HWND next = GetNextDlgTabItem(window.Handle(), at, FALSE);
      // An editable combo box's field is the stop; the box is its parent.
      if (GetParent(next) != window.PageWindow(page == 0 ? TfmMain::kReleaseInfo : TfmMain::kTeamInfo))
        next = GetParent(next);
      const char* expected = order[i % order.size()];
      EXPECT_EQ(next, Box(expected)) << "after " << order[i - 1] << " expected " << expected;
      at = next;
    }
  }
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
  Click(kPreviewNfo);
  EXPECT_EQ(window.ActivePage(), TfmMain::kNfoPreview);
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

TEST_F(Win32Window, SaveProjectThenOpenProjectGivesTheRecordBack) {
  TfmMain& window = Open();
  Type("edAppName", "Café Редактор");
  Type("cbTeamName", "Team Ω");
  Type("memTeamInfo", "line one\r\n  line two");
  SYSTEMTIME day{};
  day.wYear = 2007;
  day.wMonth = 3;
  day.wDay = 5;
  SendMessageW(Box("dtReleaseDate"), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  const TReleaseInfo saved = window.Record();
  const std::string project = folder_.File("Projects/round.vkp");
  dialogs_.SetNextFileName(project);
  Click(kSaveProject);
  ASSERT_TRUE(std::filesystem::exists(Utf8Path(project)));

  Type("edAppName", "Something else");
  Type("memTeamInfo", "");
  dialogs_.SetNextFileName(project);
  Click(kOpenProject);
  const TReleaseInfo opened = window.Record();
  EXPECT_EQ(opened.edAppName, "Café Редактор");
  EXPECT_EQ(opened.cbTeamName, "Team Ω");
  // A project's memo comes back with the line break after its last line.
  EXPECT_EQ(opened.memTeamInfo, "line one\r\n  line two\r\n");
  EXPECT_EQ(opened.dtReleaseDate, (Date{2007, 3, 5}));
  EXPECT_EQ(opened.edFileName, saved.edFileName);
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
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
  Click(kPreviewNfo);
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
  window.ShowPage(TfmMain::kReleaseInfo);
  Deliver(focus, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(TopLine(memo), 1);

  // The About page shows its art, and scrolls the same way.
  window.ShowPage(TfmMain::kAbout);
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

TEST_F(Win32Window, TheBoxMenusSaveAPictureAndShowAnyFileInPlaceOfThePages) {
  TfmMain& window = Open();
  Click(kPreviewNfo);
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
  EXPECT_EQ(window.ActivePage(), TfmMain::kNfoPreview);
  EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();

  // A file that cannot be read is said, and the pages stay.
  dialogs_.SetNextFileName(folder_.File("no such.nfo"));
  window.BoxMenu(window.NfoPage().Memo(), POINT{0, 0}, pick(kMenuOpenView));
  EXPECT_FALSE(window.ShowingFileView());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Varnock");
}

}  // namespace
}  // namespace varnock::win32
