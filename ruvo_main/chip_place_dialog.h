// The "I2C device…" dialog: which bus device and which address the chip is at.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "chip_place.h"
#include "i2c_buses.h"

// Offers the buses found with their adapters' names (a number, a path or a
// name can be typed too) and the addresses with their meanings; the place
// chosen, its bus as typed, or nothing when cancelled.
std::optional<TChipPlace> RunChipPlaceDialog(Gtk::Window& owner, const TChipPlace& current,
                                             const std::vector<TI2cBus>& buses);
