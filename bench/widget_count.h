// How many widgets a window holds, submenus included: what the start-up
// comparison puts side by side.
#pragma once

#include <gtkmm.h>

inline int CountWidgets(Gtk::Widget& root) {
  int count = 1;
  if (auto* item = dynamic_cast<Gtk::MenuItem*>(&root); item != nullptr && item->get_submenu() != nullptr)
    count += CountWidgets(*item->get_submenu());
  if (auto* container = dynamic_cast<Gtk::Container*>(&root))
    for (Gtk::Widget* child : container->get_children()) count += CountWidgets(*child);
  return count;
}
