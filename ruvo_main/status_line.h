// The status line beside the menu: what the last command or board came to.
#pragma once

#include <gtkmm.h>

#include <string>

inline void ShowStatusLine(Gtk::Label& line, const std::string& text) {
  // Selectable by the pointer, to copy a serial or a name, but no Tab stop: it
  // only tells, as the read-only boxes do.
  line.set_can_focus(false);
  line.set_text(text);
  // The tooltip holds it whole: a long one gives way to the menu.
  line.set_tooltip_text(text);
  // Hidden while empty: an empty label would be a Tab stop that says nothing.
  line.set_visible(!text.empty());
}
