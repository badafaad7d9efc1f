// Layout sizes are design pixels at 96 dpi, scaled to the screen's resolution.
#pragma once

class TLayoutScale {
 public:
  // screenDpi as GDK reports it; a value <= 0 means unset and counts as 96.
  explicit TLayoutScale(double screenDpi);
  int Px(int designPixels) const;

 private:
  double FFactor;
};
