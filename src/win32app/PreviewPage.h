// A preview page: the box that holds the rendered bytes (editable, silver
// on black, out of the Tab order), in its place on request the picture of
// its text, and below them the note on the text and the picture toggle.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"
#include "png/GreyPicture.h"

namespace varnock::win32 {

class PreviewPage {
 public:
  // Ids: the box, the note, the toggle and the picture, one after another.
  PreviewPage(HWND page, int firstId, const char* memoName);

  HWND Page() const { return page_; }
  HWND Memo() const { return memo_; }
  HWND PictureWindow() const { return picture_; }
  HWND Toggle() const { return toggle_; }
  const char* MemoName() const { return memoName_; }

  // The bytes in the box, as the user may have edited them.
  std::string Bytes() const;
  void SetLines(const LineList& lines);
  // The page the bytes are shown through; the box keeps its bytes.
  void SetCodePage(CodePage page);
  CodePage DisplayCodePage() const { return codePage_; }
  // An empty note hides it, so the box has the page to itself.
  void SetNote(const std::string& note);
  std::string Note() const { return noteText_; }

  // Shows `picture` in place of the box at the box's top line (`lineHeight`
  // picture rows a line) and gives it the keys; the box stays as it was.
  void ShowPicture(GreyPicture picture, int lineHeight);
  void ShowText();
  bool ShowingPicture() const { return showingPicture_; }

  // Lays the page out in its client size.
  void Layout(HFONT windowFont, HFONT fixedFont, int dpi);

 private:
  void ShowBytes(const std::string& bytes);

  HWND page_;
  HWND memo_;
  HWND note_;
  HWND toggle_;
  HWND picture_;
  const char* memoName_;
  CodePage codePage_ = CodePage::Cp866;
  std::string noteText_;
  bool showingPicture_ = false;
  // What the last layout was made with, for a note that changes later.
  HFONT windowFont_ = nullptr;
  HFONT fixedFont_ = nullptr;
  int dpi_ = 96;
};

// The silver-on-black look of the preview and About boxes.
inline constexpr COLORREF kSilver = RGB(192, 192, 192);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

// A window that shows a grey picture with scroll bars; any key but a
// modifier, or a left click, asks its parent to show the text again
// (WM_COMMAND with BN_CLICKED from the id before its own); the right button
// asks for its menu (kBoxMenu).
void RegisterPictureClass();
void SetPicture(HWND window, GreyPicture picture, int top);
// The picture's size and where it is scrolled to, in picture pixels.
SIZE PictureSize(HWND window);
int PictureTop(HWND window);

}  // namespace varnock::win32
