/*
 * Pure arithmetic on rectangles, with no toolkit calls: keeps the window's own place if it fits,
 * else shrinks and centres it.
 */
#include "window_place.h"

#include <algorithm>

namespace {
bool Inside(const TScreenRect& r, const TScreenRect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}
}  // namespace

TWindowPlace PlaceMainWindow(const TScreenRect& own, const TScreenRect& ownArea, const TScreenRect& pointerArea,
                             bool placeable) {
  if (placeable && Inside(own, ownArea)) return {TScreenPoint{own.x, own.y}, own.width, own.height};
  const int width = std::min(own.width, pointerArea.width);
  const int height = std::min(own.height, pointerArea.height);
  if (!placeable) return {std::nullopt, width, height};
  // An 800x600 window on a 1920x1040 area at 1920,0 goes to 2480,220. The size is already capped,
  // so neither offset is negative.
  const TScreenPoint centred{pointerArea.x + (pointerArea.width - width) / 2,
                             pointerArea.y + (pointerArea.height - height) / 2};
  return {centred, width, height};
}
