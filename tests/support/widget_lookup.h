// Finding the window's parts the way a test or a tool sees them: by component name.
#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

// The widget named name at or below root, submenus included; nullptr if none.
Gtk::Widget* FindWidget(Gtk::Widget& root, const std::string& name);

// The captions of the pages whose tabs are visible, in tab order.
std::vector<std::string> VisibleTabs(Gtk::Notebook& pages);
