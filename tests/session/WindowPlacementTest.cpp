// Where the window opens: a saved place moved wholly onto a screen's
// usable area.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "session/WindowPlacement.h"

namespace varnock {
namespace {

// The window's fixed outer size.
constexpr int kW = 584, kH = 555;

// One 1920 x 1080 screen with a task bar of 40 pixels along its bottom.
const std::vector<ScreenRect> kOne = {{0, 0, 1920, 1040}};
// A second screen to the right, 1280 x 1024, lower by 200 pixels.
const std::vector<ScreenRect> kTwo = {{0, 0, 1920, 1040}, {1920, 200, 1280, 1024}};
// The same two, the second to the left at negative coordinates.
const std::vector<ScreenRect> kLeftOfPrimary = {{0, 0, 1920, 1040}, {-1280, -100, 1280, 1024}};
// A screen with a dock of 48 on the left.
const std::vector<ScreenRect> kSmall = {{48, 0, 1232, 720}};
// 1920 x 1040 at a scale of 1.5: 1280 x 693 of the window's pixels.
const std::vector<ScreenRect> kScaled = {{0, 0, 1280, 693}};
// Narrower and lower than the window both.
const std::vector<ScreenRect> kTiny = {{32, 0, 560, 480}};
// Lower than the window only.
const std::vector<ScreenRect> kLow = {{0, 0, 821, 480}};

struct PlacementCase {
  const char* what;
  const std::vector<ScreenRect>* areas;
  ScreenRect saved;
  ScreenRect placed;
};

TEST(WindowPlacementTest, TheWindowLandsWhollyOnTheScreenItStandsOnMostOrTheNearest) {
  const PlacementCase cases[] = {
      {"inside stays", &kOne, {100, 50, kW, kH}, {100, 50, kW, kH}},
      {"the first start's corner stays", &kOne, {0, 0, kW, kH}, {0, 0, kW, kH}},
      {"touching the right and bottom edges stays",
       &kOne,
       {1920 - kW, 1040 - kH, kW, kH},
       {1920 - kW, 1040 - kH, kW, kH}},
      {"far right and below comes back to the corner", &kOne, {2000, 1500, kW, kH}, {1920 - kW, 1040 - kH, kW, kH}},
      {"partly off the right edge", &kOne, {1600, 100, kW, kH}, {1920 - kW, 100, kW, kH}},
      {"partly under the task bar", &kOne, {300, 800, kW, kH}, {300, 1040 - kH, kW, kH}},
      {"above and left of the screen", &kOne, {-300, -20, kW, kH}, {0, 0, kW, kH}},
      {"the most extreme numbers", &kOne, {INT_MIN, INT_MAX, kW, kH}, {0, 1040 - kH, kW, kH}},
      {"the second screen keeps what stands on it", &kTwo, {2000, 300, kW, kH}, {2000, 300, kW, kH}},
      {"across both: the second holds most", &kTwo, {1700, 300, kW, kH}, {1920, 300, kW, kH}},
      {"across both: the first holds most", &kTwo, {1500, 300, kW, kH}, {1920 - kW, 300, kW, kH}},
      {"above the second screen's top, beside the first", &kTwo, {2500, 0, kW, kH}, {2500, 200, kW, kH}},
      {"past the second screen: the nearest", &kTwo, {4000, 600, kW, kH}, {3200 - kW, 600, kW, kH}},
      {"below both, nearest the first", &kTwo, {100, 1900, kW, kH}, {100, 1040 - kH, kW, kH}},
      {"a screen at negative coordinates", &kLeftOfPrimary, {-700, -300, kW, kH}, {-700, -100, kW, kH}},
      {"beside the dock", &kSmall, {0, 0, kW, kH}, {48, 0, kW, kH}},
      {"saved at scale 1, shown at 1.5", &kScaled, {900, 400, kW, kH}, {1280 - kW, 693 - kH, kW, kH}},
      {"larger than the screen: its corner shows", &kTiny, {400, 300, kW, kH}, {32, 0, kW, kH}},
      {"higher than the screen: its top shows", &kLow, {400, 300, kW, kH}, {821 - kW, 0, kW, kH}},
      {"no screen known: where it was", nullptr, {2000, 1500, kW, kH}, {2000, 1500, kW, kH}},
  };
  const std::vector<ScreenRect> none;
  for (const PlacementCase& c : cases) {
    const ScreenRect placed = PlaceOnScreens(c.saved, c.areas != nullptr ? *c.areas : none);
    EXPECT_EQ(placed, c.placed) << c.what << ": got " << placed.left << "," << placed.top << " " << placed.width << "x"
                                << placed.height;
  }
}

}  // namespace
}  // namespace varnock
