// The main window on the screen it runs on: each run of this test has an X
// server of its own, of one of the sizes below, with GDK_SCALE=1 or 2.
#include <gtest/gtest.h>

#include "window_harness.h"

namespace {
struct TOpened {
  double dpi;
  int x, y, width, height;
};

struct TScreenCase {
  int width, height, scale;  // the monitor in logical pixels, and GDK's scale
  TOpened at96, at144;
};

// At 96 dpi the window is 700×450 and its own place 862,233; at 144 dpi 1050×675 at 1293,350.
const TScreenCase Screens[] = {
    {800, 480, 1, {96, 50, 15, 700, 450}, {144, 0, 0, 800, 480}},
    {1024, 768, 1, {96, 162, 159, 700, 450}, {144, 0, 46, 1024, 675}},
    {1920, 1080, 1, {96, 862, 233, 700, 450}, {144, 435, 202, 1050, 675}},
    {960, 540, 2, {96, 130, 45, 700, 450}, {144, 0, 0, 960, 540}},
};

const TScreenCase& ThisScreen() {
  const auto display = Gdk::Display::get_default();
  const auto monitor = display->get_monitor(0);
  Gdk::Rectangle area;
  monitor->get_geometry(area);
  for (const TScreenCase& screen : Screens)
    if (screen.width == area.get_width() && screen.height == area.get_height() &&
        screen.scale == monitor->get_scale_factor())
      return screen;
  throw std::runtime_error("no case for a screen of " + std::to_string(area.get_width()) + "x" +
                           std::to_string(area.get_height()) + " at scale " +
                           std::to_string(monitor->get_scale_factor()));
}

void ExpectOpened(const TOpened& expected) {
  const auto screen = Gdk::Screen::get_default();
  const double reported = screen->get_resolution();
  screen->set_resolution(expected.dpi);
  {
    TWindowUnderTest w;
    int x = 0, y = 0, width = 0, height = 0;
    w.window->get_position(x, y);
    w.window->get_size(width, height);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(expected.x, expected.y)) << expected.dpi << " dpi";
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(expected.width, expected.height)) << expected.dpi << " dpi";
    // Shrunk, the pages scroll to show what does not fit.
    const TLayoutScale scale(expected.dpi);
    const auto& pages = w.Find<Gtk::ScrolledWindow>("FPagesScroll");
    const auto scrolls = [](const Glib::RefPtr<const Gtk::Adjustment>& a) {
      return a->get_upper() > a->get_page_size();
    };
    EXPECT_EQ(scrolls(pages.get_hadjustment()), width < scale.Px(700)) << expected.dpi << " dpi";
    EXPECT_EQ(scrolls(pages.get_vadjustment()), height < scale.Px(450)) << expected.dpi << " dpi";
  }
  screen->set_resolution(reported);
}

TEST(WindowScreen, WholeWindowOnScreenAtEachResolution) {
  const TScreenCase& screen = ThisScreen();
  ExpectOpened(screen.at96);
  ExpectOpened(screen.at144);
}
}  // namespace
