/*
 * Parses the GPIO page's texts into a map, stopping at the first one that is refused. Bank drive
 * and power are read first, then the pins in ascending order.
 */
#include "gpio_page_inputs.h"

#include <optional>

#include "integer_text.h"

std::optional<uint8_t> GpioBoxByte(const std::string& text) {
  const std::optional<int64_t> value = ReadIntegerText(text);
  // The range is tested before narrowing: 255 passes, while 256 would otherwise wrap to 0.
  if (!value || *value < 0 || *value > 0xFF) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

namespace {

TInputRefusal NoByte(const std::string& what, const std::string& text) {
  return {TInputRefusal::OutOfRange, what + ": \"" + text + "\" is no byte: give 0 to 255, as in 0x93.", "", ""};
}
}  // namespace

std::variant<TGpioSettings, TInputRefusal> ReadGpioPage(const TGpioPageTexts& texts) {
  TGpioSettings map;
  const std::optional<uint8_t> bank = GpioBoxByte(texts.bank);
  if (!bank) return NoByte("Bank drive", texts.bank);
  const std::optional<uint8_t> power = GpioBoxByte(texts.power);
  if (!power) return NoByte("Power", texts.power);
  map.bankDrive = *bank;
  map.power = *power;
  // SetGpioPin also takes bank 1 settings; the page has none, so this stays empty.
  std::optional<TGpioBank1Settings> noBank1;
  for (int gpio = 0; gpio < GpioPinCount; ++gpio) {
    const std::string& text = texts.pins[static_cast<size_t>(gpio)];
    const std::optional<uint8_t> byte = GpioBoxByte(text);
    if (!byte) return NoByte("GPIO " + std::to_string(gpio), text);
    const TGpioPin pin = GpioPinOf(*byte);
    // The rule of which pins may be set is the map's own.
    if (pin.used) {
      const std::string refusal = SetGpioPin(map, noBank1, gpio, pin);
      if (!refusal.empty()) return TInputRefusal{TInputRefusal::OutOfRange, refusal, "", ""};
    }
    // The byte is stored as typed, after SetGpioPin has had its say, so the map holds the box's
    // exact value for unused pins too.
    map.pins[static_cast<size_t>(gpio)] = *byte;
  }
  return map;
}
