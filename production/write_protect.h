// The EEPROM's WP pin on a GPIO line: the board's pull-up protects the chip;
// the jig drives the line the other way while it writes and verifies.
#pragma once

#include <memory>

#include "gpio_lines.h"

struct TWriteProtectLine {
  TGpioLineSpec line;
  bool activeLow = false;  // the rare board whose WP protects when low
};

// The line requested as an output driving "unprotected", for as long as the
// result lives; its destruction hands the pin back to the pull-up.
std::unique_ptr<TGpioHold> Unprotect(TGpioLines& lines, const TWriteProtectLine& wp);
