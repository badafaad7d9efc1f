// The GPIO page: the map's bytes, one box a pin, and Set GPIO, which sets a pin by
// name. Built from gpio_page.ui when an image with a map is first shown.
#pragma once

#include <gtkmm.h>

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "atom_page_texts.h"
#include "gpio_page_inputs.h"
#include "layout_scale.h"

class TGpioPage : public sigc::trackable {
 public:
  explicit TGpioPage(const TLayoutScale& scale);

  Gtk::Widget& Page() { return FPage; }
  Gtk::Widget& Tab() { return FTab; }
  // The map of a decoded image, the page on show.
  void Show(const TAtomPageTexts& texts);
  // The map the boxes hold, checked.
  std::variant<TGpioSettings, TInputRefusal> Read() const;
  // One box a pin, GPIO 0 to 27.
  const std::array<Gtk::Entry*, GpioPinCount>& PinBoxes() const { return FPins; }
  // Set GPIO at that pin with its settings, the focus on its function; the page
  // must be on display.
  void EditPin(int gpio);

 private:
  // "Set": the chosen pin's box shows the byte of its function and pull.
  void SetChosenPin();

  // Kept while the page lives: the page and its tab are the builder's until the
  // notebook takes them.
  Glib::RefPtr<Gtk::Builder> FBuilder;
  Gtk::Widget &FPage, &FTab;
  Gtk::Entry &FBank, &FPower;
  Gtk::ComboBoxText &FPin, &FFunction, &FPull;
  std::array<Gtk::Entry*, GpioPinCount> FPins;
  // The boxes a decode fills, each with its text.
  std::vector<std::pair<Gtk::Entry*, std::string TAtomPageTexts::*>> FBoxes;
};
