/*
 * Collects what the display knows, namely the window's default size, the work areas and whether a
 * program may place windows, and leaves the decision to PlaceMainWindow. The answer is then
 * applied to the window: a size only when it differs, a position only when one is given.
 */
#include "window_on_screen.h"

#include "window_place.h"

// Last: Xlib's macros would clash with the toolkit's names.
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {
bool ProgramPlacesWindows(const Glib::RefPtr<Gdk::Display>& display) {
#ifdef GDK_WINDOWING_X11
  return GDK_IS_X11_DISPLAY(display->gobj());
#else
  (void)display;
  return false;
#endif
}

TScreenRect WorkArea(const Glib::RefPtr<Gdk::Monitor>& monitor) {
  Gdk::Rectangle area;
  monitor->get_workarea(area);
  return {area.get_x(), area.get_y(), area.get_width(), area.get_height()};
}

// X servers without RandR name no primary monitor.
Glib::RefPtr<Gdk::Monitor> PrimaryMonitor(const Glib::RefPtr<Gdk::Display>& display) {
  const Glib::RefPtr<Gdk::Monitor> primary = display->get_primary_monitor();
  return primary ? primary : display->get_monitor(0);
}

Glib::RefPtr<Gdk::Monitor> PointerMonitor(const Glib::RefPtr<Gdk::Display>& display) {
  // A display may have no seat or no pointer; either way the primary monitor stands in.
  if (const Glib::RefPtr<Gdk::Seat> seat = display->get_default_seat())
    if (const Glib::RefPtr<Gdk::Device> pointer = seat->get_pointer()) {
      int x = 0, y = 0;
      pointer->get_position(x, y);
      return display->get_monitor_at_point(x, y);
    }
  return PrimaryMonitor(display);
}
}  // namespace

void PlaceOnScreen(Gtk::Window& window, int x, int y) {
  const Glib::RefPtr<Gdk::Display> display = window.get_display();
  int width = 0, height = 0;
  // The default size is used because a window not yet shown has no size on screen to ask for.
  window.get_default_size(width, height);
  const bool placeable = ProgramPlacesWindows(display);
  // For a point off every monitor GDK gives a nearby one, so a stale position still yields a work
  // area, which the window then fails to fit.
  const Glib::RefPtr<Gdk::Monitor> there = display->get_monitor_at_point(x, y);
  const Glib::RefPtr<Gdk::Monitor> user = placeable ? PointerMonitor(display) : PrimaryMonitor(display);
  if (!there || !user) return;  // no monitor: nothing to fit
  const TWindowPlace place = PlaceMainWindow({x, y, width, height}, WorkArea(there), WorkArea(user), placeable);
  if (place.width != width || place.height != height) window.set_default_size(place.width, place.height);
  if (place.at) window.move(place.at->x, place.at->y);
}
