// Opens the main window on screen, over the monitors the display has.
#pragma once

#include <gtkmm.h>

// Puts the window, not yet shown, at x,y when the whole of it fits the work area
// there; else centres it on the monitor that holds the pointer, shrunk to that
// work area when larger. Where the window system places windows itself, as
// under Wayland, only the size is fitted, to the primary monitor.
void PlaceOnScreen(Gtk::Window& window, int x, int y);
