// What a user types to name the bus, read the same way by both front ends: a
// bus number ("9" is /dev/i2c-9, as i2c-tools take it), a device path, or the
// name of an adapter (/sys/bus/i2c/devices/i2c-N/name).
#pragma once

#include <string>

#include "system_root.h"

struct TBusChoice {
  std::string devicePath;  // the device to open, when the text named one
  int bus = -1;            // its number, when a number or a name named it
  std::string problem;     // why it names none: empty, an unknown or a shared adapter name
};

// Blanks around the text are not part of it. A text with a '/' is a path, taken
// as it is; the device of a number or a name is under root.
TBusChoice ChooseI2cBus(const std::string& typed, const TSystemRoot& root = {});
