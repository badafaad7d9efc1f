// The Pi's 40-pin header as it is on the board, and what a GPIO map puts on
// each pin, in the words the Pins page draws, shows in tooltips and reads out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gpio_map.h"

enum class THeaderPinKind : uint8_t { Power3V3, Power5V, Ground, Gpio };

struct THeaderPin {
  int number = 0;  // 1-40: odd numbers on the row nearer the board's middle
  THeaderPinKind kind = THeaderPinKind::Ground;
  int gpio = -1;  // for a GPIO pin
};

constexpr int HeaderPinCount = 40;
const std::array<THeaderPin, HeaderPinCount>& HeaderPins();

// How a pin is drawn, and its line in the legend, in legend order.
enum class TPinLook : uint8_t { Input, Output, Alt, Free, IdEeprom, Power, Ground, NoByte };
constexpr std::array<TPinLook, 8> PinLooks = {TPinLook::Input,    TPinLook::Output, TPinLook::Alt,    TPinLook::Free,
                                              TPinLook::IdEeprom, TPinLook::Power,  TPinLook::Ground, TPinLook::NoByte};
// "INPUT", "ALT0–ALT5", "GPIO not used", "ID EEPROM bus", ...
const char* PinLookName(TPinLook look);

// The bank-0 bytes the GPIO page's boxes hold; nothing for a box that holds no byte.
using TBank0Bytes = std::array<std::optional<uint8_t>, GpioPinCount>;
using TBank1Bytes = std::array<uint8_t, GpioBank1PinCount>;

struct TPinFace {
  THeaderPin pin;
  TPinLook look = TPinLook::Free;
  std::string label;      // beside the pin: "GPIO 4 OUTPUT UP", "GND"
  std::string tip;        // "Pin 7: GPIO 4, OUTPUT, pull UP. Click to set it in Set GPIO."
  bool settable = false;  // a GPIO that Set GPIO takes
};

std::array<TPinFace, HeaderPinCount> HeaderPinFaces(const TBank0Bytes& bank0);

// Bank 1's used pins, which have no header pin: "GPIO 30: ALT2, pull UP".
std::vector<std::string> Bank1PinLines(const TBank1Bytes& bank1);

// In words, one used pin after another in header order, then bank 1's:
// "pin 7, GPIO 4: OUTPUT, pull UP; pin 11, GPIO 17: INPUT, pull DOWN; bank 1, GPIO 30: ALT2, pull NONE".
std::string HeaderPinsDescription(const TBank0Bytes& bank0, const std::optional<TBank1Bytes>& bank1);
