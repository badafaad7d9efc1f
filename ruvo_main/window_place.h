// Where the main window opens: at its own place when the whole window fits the
// work area there, else centred where the user is, and never larger than the
// work area. Screen pixels as the toolkit counts them (logical, after GDK_SCALE).
#pragma once

#include <optional>

struct TScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const TScreenRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

struct TScreenPoint {
  int x = 0, y = 0;
  bool operator==(const TScreenPoint& o) const { return x == o.x && y == o.y; }
};

struct TWindowPlace {
  // Nothing: the window system places it (as a Wayland compositor always does).
  std::optional<TScreenPoint> at;
  int width = 0, height = 0;
};

// own: the window's own place and size. ownArea: the work area of the monitor at
// that place; pointerArea: of the monitor that holds the pointer. placeable: the
// window system lets a program place its window.
TWindowPlace PlaceMainWindow(const TScreenRect& own, const TScreenRect& ownArea, const TScreenRect& pointerArea,
                             bool placeable);
