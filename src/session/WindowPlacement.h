// Where a window saved at some place opens: wholly on the usable area of
// one screen, whatever screens are attached now.
#pragma once

#include <vector>

namespace varnock {

// A rectangle of screen pixels: left and top edges, width and height.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// `window` moved, its size kept, onto the usable area (`areas`, each
// screen's area without task bars and docks) of the screen it stands on
// most, or, where it touches none, of the screen nearest to it. A window
// larger than that area keeps its top left corner on it, so that its title
// bar can still be reached. Without areas the window stays where it is.
ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& areas);

}  // namespace varnock
