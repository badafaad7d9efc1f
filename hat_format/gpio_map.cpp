/*
 * Converts GPIO map bytes to named fields and back, and edits the two banks through those
 * conversions. A pin change runs from ReadGpioAssignment, which only parses, through
 * ApplyGpioMapChange to SetGpioPin, which checks the GPIO number and writes the encoded byte. Bank
 * 1 is optional and comes into being when something is first written to it.
 */
#include "gpio_map.h"

#include <algorithm>
#include <cctype>

#include "number_text.h"

namespace {
constexpr uint8_t PinUsed = 0x80;
constexpr uint8_t FunctionMask = 0x07;
constexpr uint8_t ReservedMask = 0x18;
constexpr int PullShift = 5;

// Decimal digits only, the whole text.
std::optional<int> GpioNumber(std::string_view text) {
  // Two digits are enough for GPIO 45 and keep value at 99 or below. "04" reads as 4; a number
  // outside the map, such as 99, is left for SetGpioPin to refuse.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}
}  // namespace

const char* GpioFunctionName(TGpioFunction function) {
  switch (function) {
    case TGpioFunction::Input: return "INPUT";
    case TGpioFunction::Output: return "OUTPUT";
    case TGpioFunction::Alt0: return "ALT0";
    case TGpioFunction::Alt1: return "ALT1";
    case TGpioFunction::Alt2: return "ALT2";
    case TGpioFunction::Alt3: return "ALT3";
    case TGpioFunction::Alt4: return "ALT4";
    case TGpioFunction::Alt5: return "ALT5";
  }
  return "";
}

const char* GpioPullName(TGpioPull pull) {
  switch (pull) {
    case TGpioPull::Default: return "DEFAULT";
    case TGpioPull::Up: return "UP";
    case TGpioPull::Down: return "DOWN";
    case TGpioPull::None: return "NONE";
  }
  return "";
}

// Compares with the names GpioFunctionName gives, so both directions share one spelling.
std::optional<TGpioFunction> GpioFunctionFromName(std::string_view name) {
  for (const TGpioFunction f : GpioFunctions)
    if (name == GpioFunctionName(f)) return f;
  return std::nullopt;
}

std::optional<TGpioPull> GpioPullFromName(std::string_view name) {
  for (const TGpioPull p : GpioPulls)
    if (name == GpioPullName(p)) return p;
  return std::nullopt;
}

// A used OUTPUT pin with pull UP gives 0x80 | 0x01 | 0x20 = 0xA1. An unused pin gives 0 whatever
// its other fields hold, so a byte like 0x21 does not survive decoding and encoding again.
uint8_t GpioPinByte(const TGpioPin& pin) {
  if (!pin.used) return 0;
  return static_cast<uint8_t>(PinUsed | static_cast<uint8_t>(pin.function) | (pin.reserved & ReservedMask) |
                              static_cast<uint8_t>(pin.pull) << PullShift);
}

TGpioPin GpioPinOf(uint8_t byte) {
  TGpioPin pin;
  pin.used = (byte & PinUsed) != 0;
  pin.function = static_cast<TGpioFunction>(byte & FunctionMask);
  // The mask drops the used bit, which the shift brings down too: 0xA1 >> 5 is 5, and 5 & 3 is 1,
  // Up.
  pin.pull = static_cast<TGpioPull>(byte >> PullShift & 0x03);
  pin.reserved = byte & ReservedMask;
  return pin;
}

uint8_t GpioBankByte(const TGpioBankControl& control) {
  // Drive 3, slew 1 and hysteresis 2 give 0x03 | 0x10 | 0x80 = 0x93. Values too wide for their
  // bits are cut, not refused: drive 17 would be stored as 1.
  return static_cast<uint8_t>((control.drive & 0x0F) | (control.slew & 0x03) << 4 |
                              (control.hysteresis & 0x03) << 6);
}

TGpioBankControl GpioBankControlOf(uint8_t byte) {
  return {static_cast<uint8_t>(byte & 0x0F), static_cast<uint8_t>(byte >> 4 & 0x03),
          static_cast<uint8_t>(byte >> 6 & 0x03)};
}

std::string SetGpioPin(TGpioSettings& bank0, std::optional<TGpioBank1Settings>& bank1, int gpio,
                       const TGpioPin& pin) {
  // Must come before the writes, since gpio indexes the arrays below: 28 becomes index 0 of bank 1
  // and 45 index 17, its last.
  if (gpio < FirstSettableGpio || gpio > LastGpio)
    return "GPIO " + std::to_string(gpio) + " cannot be set: GPIO 0 and 1 carry the ID EEPROM, and the map ends at " +
           std::to_string(LastGpio) + ".";
  const uint8_t byte = GpioPinByte(pin);
  if (gpio < GpioBank1FirstPin) {
    bank0.pins[static_cast<size_t>(gpio)] = byte;
  } else {
    if (!bank1) bank1.emplace();
    bank1->pins[static_cast<size_t>(gpio - GpioBank1FirstPin)] = byte;
  }
  return "";
}

std::optional<TGpioAssignment> ReadGpioAssignment(std::string_view text) {
  const size_t equals = text.find('=');
  // Searching from the equals sign makes sure the comma follows it. In "4=OUTPUT,UP" they stand at
  // 1 and 8, so the function is the 6 characters from 2 and the pull starts at 9.
  const size_t comma = text.find(',', equals == std::string_view::npos ? 0 : equals);
  if (equals == std::string_view::npos || comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> gpio = GpioNumber(text.substr(0, equals));
  const auto function = GpioFunctionFromName(text.substr(equals + 1, comma - equals - 1));
  const auto pull = GpioPullFromName(text.substr(comma + 1));
  if (!gpio || !function || !pull) return std::nullopt;
  TGpioAssignment assignment;
  assignment.gpio = *gpio;
  assignment.pin.used = true;
  assignment.pin.function = *function;
  assignment.pin.pull = *pull;
  return assignment;
}

std::string GpioPinText(uint8_t byte) {
  const TGpioPin pin = GpioPinOf(byte);
  std::string text = pin.used ? std::string(GpioFunctionName(pin.function)) + ", " + GpioPullName(pin.pull)
                              : std::string("unused");
  // Leftover bits in an unused pin are shown as the whole byte, so 0x21 does not read like a plain
  // 0.
  if (!pin.used && (byte & ~PinUsed) != 0) text += " (" + HexByteText(byte) + ")";
  if (pin.used && pin.reserved != 0) text += " (reserved bits " + HexByteText(pin.reserved) + ")";
  return text;
}

std::string GpioBankControlText(uint8_t byte) {
  const TGpioBankControl c = GpioBankControlOf(byte);
  return "drive " + std::to_string(c.drive) + ", slew " + std::to_string(c.slew) + ", hysteresis " +
         std::to_string(c.hysteresis);
}

bool TGpioMapChange::Any() const {
  // The controls are tested for being given, not for their value: a drive of 0 is a change as
  // well.
  return !pins.empty() || drive || slew || hysteresis || backPower || bank1Drive || bank1Slew || bank1Hysteresis;
}

namespace {
uint8_t ChangedControl(uint8_t byte, const std::optional<uint8_t>& drive, const std::optional<uint8_t>& slew,
                       const std::optional<uint8_t>& hysteresis) {
  // Controls not given keep their bits. Setting only slew to 2 turns 0x93 into 0xA3.
  TGpioBankControl control = GpioBankControlOf(byte);
  control.drive = drive.value_or(control.drive);
  control.slew = slew.value_or(control.slew);
  control.hysteresis = hysteresis.value_or(control.hysteresis);
  return GpioBankByte(control);
}
}  // namespace

std::string ApplyGpioMapChange(const TGpioMapChange& change, TGpioSettings& bank0,
                               std::optional<TGpioBank1Settings>& bank1) {
  // Pins are set in order, so the last assignment for a GPIO wins. A refused one ends the work
  // with the earlier pins already written and the controls untouched.
  for (const TGpioAssignment& assignment : change.pins) {
    const std::string failure = SetGpioPin(bank0, bank1, assignment.gpio, assignment.pin);
    if (!failure.empty()) return failure;
  }
  bank0.bankDrive = ChangedControl(bank0.bankDrive, change.drive, change.slew, change.hysteresis);
  bank0.power = change.backPower.value_or(bank0.power);
  // Without this test, a change to bank 0 alone would also create a bank 1, and with it another
  // atom in a built image.
  if (change.bank1Drive || change.bank1Slew || change.bank1Hysteresis) {
    if (!bank1) bank1.emplace();
    bank1->bankDrive = ChangedControl(bank1->bankDrive, change.bank1Drive, change.bank1Slew, change.bank1Hysteresis);
  }
  return "";
}
