// The "I2C device…" dialog: which bus device and which address the chip is at.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "chip_place.h"

// Offers the bus devices found (a path can be typed too) and the addresses with
// their meanings; the place chosen, or nothing when cancelled.
std::optional<TChipPlace> RunChipPlaceDialog(Gtk::Window& owner, const TChipPlace& current,
                                             const std::vector<std::string>& devices);
