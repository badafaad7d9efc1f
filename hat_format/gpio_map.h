// The GPIO map as a person reads it: each pin's function and pull by name, and
// the bank's drive, slew, hysteresis and back-power, both ways with their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hat_types.h"

// The codes a pin byte carries in bits 0-2.
enum class TGpioFunction : uint8_t {
  Input = 0,
  Output = 1,
  Alt5 = 2,
  Alt4 = 3,
  Alt0 = 4,
  Alt1 = 5,
  Alt2 = 6,
  Alt3 = 7,
};

// The codes a pin byte carries in bits 5-6.
enum class TGpioPull : uint8_t { Default = 0, Up = 1, Down = 2, None = 3 };

// In the order a chooser offers them.
constexpr std::array<TGpioFunction, 8> GpioFunctions = {
    TGpioFunction::Input, TGpioFunction::Output, TGpioFunction::Alt0, TGpioFunction::Alt1,
    TGpioFunction::Alt2,  TGpioFunction::Alt3,   TGpioFunction::Alt4, TGpioFunction::Alt5};
constexpr std::array<TGpioPull, 4> GpioPulls = {TGpioPull::Default, TGpioPull::Up, TGpioPull::Down,
                                                TGpioPull::None};

// "INPUT", "OUTPUT", "ALT0" ... "ALT5"; "DEFAULT", "UP", "DOWN", "NONE". Names are upper case only.
const char* GpioFunctionName(TGpioFunction function);
const char* GpioPullName(TGpioPull pull);
std::optional<TGpioFunction> GpioFunctionFromName(std::string_view name);
std::optional<TGpioPull> GpioPullFromName(std::string_view name);

struct TGpioPin {
  bool used = false;
  TGpioFunction function = TGpioFunction::Input;
  TGpioPull pull = TGpioPull::Default;
  uint8_t reserved = 0;  // bits 3-4 as found; a pin made here has none
  bool operator==(const TGpioPin& o) const {
    return used == o.used && function == o.function && pull == o.pull && reserved == o.reserved;
  }
};

// 0x80 | function | pull << 5 for a used pin; 0 for an unused one.
uint8_t GpioPinByte(const TGpioPin& pin);
TGpioPin GpioPinOf(uint8_t byte);

// Byte 0 of a bank: drive in bits 0-3, slew in bits 4-5, hysteresis in bits 6-7.
struct TGpioBankControl {
  uint8_t drive = 0;
  uint8_t slew = 0;
  uint8_t hysteresis = 0;
};
uint8_t GpioBankByte(const TGpioBankControl& control);
TGpioBankControl GpioBankControlOf(uint8_t byte);

// The values the platform defines: drive 0 (default) or 1-8, slew, hysteresis
// and back-power 0-2.
constexpr uint8_t MaxGpioDrive = 8;
constexpr uint8_t MaxGpioSlew = 2;
constexpr uint8_t MaxGpioHysteresis = 2;
constexpr uint8_t MaxBackPower = 2;

// The GPIO that carry the ID EEPROM's I2C bus; no map may claim them.
constexpr int FirstSettableGpio = 2;
constexpr int LastGpio = GpioBank1FirstPin + GpioBank1PinCount - 1;  // 45

// The bytes of the two GPIO atoms an image is built with.
struct TGpioSettings {
  uint8_t bankDrive = 0;
  uint8_t power = 0;  // back-power
  std::array<uint8_t, GpioPinCount> pins{};
};

struct TGpioBank1Settings {
  uint8_t bankDrive = 0;
  std::array<uint8_t, GpioBank1PinCount> pins{};
};

// Sets GPIO gpio (2-45) in the bank it belongs to, making bank 1 when it is
// needed; empty, or why the pin cannot be set.
std::string SetGpioPin(TGpioSettings& bank0, std::optional<TGpioBank1Settings>& bank1, int gpio,
                       const TGpioPin& pin);

// "4=OUTPUT,UP": a GPIO number and its function and pull by name, as the
// command line takes it.
struct TGpioAssignment {
  int gpio = 0;
  TGpioPin pin;
};
std::optional<TGpioAssignment> ReadGpioAssignment(std::string_view text);

// What a GPIO map is to change, by name: pins set, and each bank control given
// (every value within its Max above).
struct TGpioMapChange {
  std::vector<TGpioAssignment> pins;
  std::optional<uint8_t> drive, slew, hysteresis, backPower;  // bank 0
  std::optional<uint8_t> bank1Drive, bank1Slew, bank1Hysteresis;
  bool Any() const;
};

// Applies change over the banks as they are; bank 1 is made when a pin or a
// control of it is given. Empty, or why the change cannot be made.
std::string ApplyGpioMapChange(const TGpioMapChange& change, TGpioSettings& bank0,
                               std::optional<TGpioBank1Settings>& bank1);

// "OUTPUT, UP", "unused"; reserved bits are named with their value.
std::string GpioPinText(uint8_t byte);
// "drive 3, slew 1, hysteresis 2".
std::string GpioBankControlText(uint8_t byte);
