// The "Pins" page beside the GPIO page: the 40-pin header drawn as on the board
// with what the GPIO page's boxes put on each pin, coloured by function with a
// legend, a tooltip on each pin, and bank 1's pins, which have no header pin,
// listed under it. Shown whenever the GPIO page is; built when first shown.
#pragma once

#include <gtkmm.h>

#include <array>
#include <functional>
#include <optional>

#include "header_pins.h"

class THeaderDrawing;

class TPinsPage : public sigc::trackable {
 public:
  using TPinBoxes = std::array<Gtk::Entry*, GpioPinCount>;
  // Adds the page after gpioPage; a click on a GPIO pin that Set GPIO takes
  // calls setGpio with its number.
  TPinsPage(Gtk::Notebook& pages, Gtk::Widget& gpioPage, const TPinBoxes& boxes, std::function<void(int gpio)> setGpio);

  // Bank 1 of the image decoded last; nothing when it has none.
  void ShowBank1(const std::optional<TBank1Bytes>& bank1);

 private:
  void Build();
  void Refresh();

  Gtk::ScrolledWindow& FPage;
  TPinBoxes FBoxes;
  std::function<void(int gpio)> FSetGpio;
  std::optional<TBank1Bytes> FBank1;
  // Both once built.
  THeaderDrawing* FDrawing = nullptr;
  Gtk::Label* FBank1List = nullptr;
};
