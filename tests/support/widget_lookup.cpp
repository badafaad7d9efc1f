/*
 * Searches a widget tree depth first for a name, and reads the tab captions of a notebook's
 * visible pages.
 */
#include "widget_lookup.h"

Gtk::Widget* FindWidget(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name) return &root;
  // A submenu is attached to its item and is not among the container's children, so it needs a
  // step of its own.
  if (auto* item = dynamic_cast<Gtk::MenuItem*>(&root); item != nullptr && item->get_submenu() != nullptr) {
    if (Gtk::Widget* found = FindWidget(*item->get_submenu(), name)) return found;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = FindWidget(*child, name)) return found;
    }
  }
  return nullptr;
}

std::vector<std::string> VisibleTabs(Gtk::Notebook& pages) {
  std::vector<std::string> tabs;
  for (int i = 0; i < pages.get_n_pages(); ++i) {
    Gtk::Widget* page = pages.get_nth_page(i);
    if (page->get_visible()) tabs.push_back(pages.get_tab_label_text(*page));
  }
  return tabs;
}
