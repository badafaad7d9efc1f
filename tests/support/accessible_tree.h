// The window as a screen reader sees it: the accessible objects GTK 3 gives its
// widgets, read through ATK.
#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

struct TAccessibleField {
  Gtk::Widget* widget;
  AtkRole role;
  std::string name;
  // The caption whose mnemonic takes the field, as ATK relates them; "" if none.
  std::string caption;
};

// Every field, button and progress bar at or below root that is on screen,
// in the tree's order.
std::vector<TAccessibleField> ShowingFields(Gtk::Widget& root);

// The name a screen reader says for the widget.
std::string AccessibleName(Gtk::Widget& widget);
