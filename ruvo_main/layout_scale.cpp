/*
 * Scales design pixels by the screen's dpi over 96: at 144 dpi, 10 becomes 15.
 */
#include "layout_scale.h"

#include <cmath>

namespace {
constexpr double DesignDpi = 96.0;
}

TLayoutScale::TLayoutScale(double screenDpi) : FFactor(screenDpi > 0 ? screenDpi / DesignDpi : 1.0) {}

int TLayoutScale::Px(int designPixels) const { return static_cast<int>(std::lround(designPixels * FFactor)); }
