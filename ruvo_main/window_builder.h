// The main window's widgets as its .ui files declare them, built from the
// program's own resources at the screen's resolution.
#pragma once

#include <gtkmm.h>

#include <stdexcept>
#include <string>

#include "layout_scale.h"

// The window's id in the .ui, and so its name.
constexpr const char* MainWindowId = "fHatEeprom";

// The window's .ui files in the program's resources: the main window, and the
// pages built when first shown.
constexpr const char* MainWindowUi = "main_window.ui";
constexpr const char* GpioPageUi = "gpio_page.ui";
constexpr const char* CustomPageUi = "custom_page.ui";
constexpr const char* AtomsPageUi = "atoms_page.ui";

// A builder holding the objects of one of the window's .ui files, with the .ui's
// rules applied: each widget is named by its id, each box shows its name until a
// command fills it and is named for a screen reader after the caption whose
// mnemonic takes it, Tab goes through each fixed page as it reads, top to bottom
// and left to right, past the boxes that are not editable, and every size,
// margin and place is scaled to the screen once.
Glib::RefPtr<Gtk::Builder> WindowUiBuilder(const char* ui, const TLayoutScale& scale);

// A builder holding what uiFile ("write_protect_dialog.ui") of the program's
// resources declares, each widget named by its id and each box named for a
// screen reader after the caption whose mnemonic takes it.
Glib::RefPtr<Gtk::Builder> ResourceBuilder(const char* uiFile);

// The widget of that id and kind; a missing one is a fault of the .ui.
template <class TWidget>
TWidget& BuiltWidget(const Glib::RefPtr<Gtk::Builder>& builder, const char* id) {
  TWidget* widget = nullptr;
  builder->get_widget(id, widget);
  if (widget == nullptr) throw std::logic_error(std::string("the .ui has no widget ") + id + " of that kind");
  return *widget;
}

// The same for a widget of a class of the window's own.
template <class TWidget, class... TArgs>
TWidget& BuiltDerivedWidget(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, TArgs&&... args) {
  TWidget* widget = nullptr;
  builder->get_widget_derived(id, widget, std::forward<TArgs>(args)...);
  if (widget == nullptr) throw std::logic_error(std::string("the .ui has no widget ") + id + " of that kind");
  return *widget;
}
