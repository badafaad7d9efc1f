// Where the main window opens, for the screens a HAT maker has.
#include "window_place.h"

#include <gtest/gtest.h>

namespace {
TEST(WindowPlace, OwnPlaceOnlyWhenTheWholeWindowFits) {
  const TScreenRect fullHd{0, 0, 1920, 1050};  // a panel below
  const TScreenRect small{0, 0, 800, 480};
  const TScreenRect right{1920, 0, 1024, 768};  // a second monitor
  struct TCase {
    TScreenRect own, ownArea, pointerArea;
    bool placeable;
    TWindowPlace expected;
  } cases[] = {
      {{862, 233, 700, 450}, fullHd, fullHd, true, {TScreenPoint{862, 233}, 700, 450}},
      // One pixel over the panel: centred.
      {{862, 601, 700, 450}, fullHd, fullHd, true, {TScreenPoint{610, 300}, 700, 450}},
      {{862, 233, 700, 450}, small, small, true, {TScreenPoint{50, 15}, 700, 450}},
      // Larger than the work area: shrunk to it.
      {{862, 233, 1050, 675}, small, small, true, {TScreenPoint{0, 0}, 800, 480}},
      {{862, 233, 1050, 675}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, true, {TScreenPoint{0, 46}, 1024, 675}},
      // Centred on the monitor that holds the pointer, not on the one at its place.
      {{862, 233, 1400, 900}, fullHd, right, true, {TScreenPoint{1920, 0}, 1024, 768}},
      {{862, 233, 700, 450}, fullHd, right, true, {TScreenPoint{862, 233}, 700, 450}},
      // The compositor places it: only the size is fitted.
      {{862, 233, 700, 450}, fullHd, fullHd, false, {std::nullopt, 700, 450}},
      {{862, 233, 1050, 675}, small, small, false, {std::nullopt, 800, 480}},
  };
  for (const TCase& c : cases) {
    const TWindowPlace place = PlaceMainWindow(c.own, c.ownArea, c.pointerArea, c.placeable);
    EXPECT_EQ(place.at, c.expected.at) << c.own.y << " " << c.ownArea.width << " " << c.pointerArea.x;
    EXPECT_EQ(std::make_pair(place.width, place.height), std::make_pair(c.expected.width, c.expected.height))
        << c.own.width << " " << c.ownArea.width;
  }
}
}  // namespace
