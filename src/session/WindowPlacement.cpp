// The window's place at start, kept on a screen.
#include "session/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace varnock {
namespace {

// Sums and products in 64 bits: a settings file may hold any integer.
std::int64_t Right(const ScreenRect& r) { return std::int64_t{r.left} + r.width; }
std::int64_t Bottom(const ScreenRect& r) { return std::int64_t{r.top} + r.height; }

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t width = std::min(Right(a), Right(b)) - std::max<std::int64_t>(a.left, b.left);
  const std::int64_t height = std::min(Bottom(a), Bottom(b)) - std::max<std::int64_t>(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// How far apart two rectangles are along one axis: 0 where they overlap.
std::int64_t Gap(std::int64_t start, std::int64_t end, std::int64_t otherStart, std::int64_t otherEnd) {
  return std::max<std::int64_t>({0, otherStart - end, start - otherEnd});
}

std::int64_t SquaredDistance(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t dx = Gap(a.left, Right(a), b.left, Right(b));
  const std::int64_t dy = Gap(a.top, Bottom(a), b.top, Bottom(b));
  // Clamped so that windows far outside any screen still compare.
  const std::int64_t limit = std::int64_t{1} << 30;
  return std::min(dx, limit) * std::min(dx, limit) + std::min(dy, limit) * std::min(dy, limit);
}

const ScreenRect& ChosenArea(const ScreenRect& window, const std::vector<ScreenRect>& areas) {
  const ScreenRect* most = nullptr;
  std::int64_t mostArea = 0;
  for (const ScreenRect& area : areas) {
    const std::int64_t overlap = OverlapArea(window, area);
    if (overlap > mostArea) {
      mostArea = overlap;
      most = &area;
    }
  }
  if (most != nullptr) return *most;
  const ScreenRect* nearest = &areas.front();
  std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
  for (const ScreenRect& area : areas) {
    const std::int64_t distance = SquaredDistance(window, area);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = &area;
    }
  }
  return *nearest;
}

// The start edge along one axis that keeps [start, start + size) inside
// [areaStart, areaStart + areaSize), or at areaStart when it cannot fit.
int Fit(int start, int size, int areaStart, int areaSize) {
  const std::int64_t last = std::int64_t{areaStart} + std::max(0, areaSize - size);
  return static_cast<int>(std::clamp<std::int64_t>(start, areaStart, std::max<std::int64_t>(areaStart, last)));
}

}  // namespace

ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& areas) {
  if (areas.empty()) return window;
  const ScreenRect& area = ChosenArea(window, areas);
  return ScreenRect{Fit(window.left, window.width, area.left, area.width),
                    Fit(window.top, window.height, area.top, area.height), window.width, window.height};
}

}  // namespace varnock
