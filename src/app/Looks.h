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
// Silver text on black, as the previews and the About text use.
void SetSilverOnBlack(QWidget& widget);
// Every widget under `root` that carries a tooltip keeps it up this long.
void SetToolTipDuration(QWidget& root, int milliseconds);

}  // namespace varnock
