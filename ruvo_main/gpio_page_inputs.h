// The GPIO map "Validate" takes from the GPIO page's boxes, checked before any build.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "gpio_map.h"
#include "vendor_inputs.h"

struct TGpioPageTexts {
  std::string bank, power;
  std::array<std::string, GpioPinCount> pins;
};

// A box's byte in the window's number forms (0x93, $93, 147); nothing for any other text.
std::optional<uint8_t> GpioBoxByte(const std::string& text);

// Each box a byte in the window's number forms (0x93, $93, 147); a used pin
// (bit 7) on GPIO 0 or 1 is refused. The first failure, in page order, wins.
std::variant<TGpioSettings, TInputRefusal> ReadGpioPage(const TGpioPageTexts& texts);
