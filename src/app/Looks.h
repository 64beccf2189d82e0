// Fonts, colours and tooltip timing shared by the window's pages.
#pragma once

#include <QFont>

class QWidget;

namespace varnock {

inline constexpr int kToolTipMilliseconds = 5000;
inline constexpr int kFontPixels = 11;

// "Tahoma" 11 px, falling back to a sans-serif font.
QFont WindowFont();
// "Lucida Console" 11 px, falling back to a monospace font with the
// box-drawing glyphs.
QFont FixedFont();
// The frames of the record pages stand this far in from the page's edges,
// the room the fixed window leaves beside them.
inline constexpr int kPageInset = 5;
// A frame drawn as the design has it: the title on the frame's top line,
// set in from its corner, the line clear of the captions below it.
void SetFrameLook(QWidget& frame);

// Silver text on black, as the previews and the About text use.
void SetSilverOnBlack(QWidget& widget);
// Every widget under `root` that carries a tooltip keeps it up this long.
void SetToolTipDuration(QWidget& root, int milliseconds);

}  // namespace varnock
