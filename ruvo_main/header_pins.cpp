/*
 * Joins a fixed table of the header's pins with the bytes of a GPIO map, and gives each pin its
 * look, label and tooltip, or puts the whole map into one sentence. A byte is decoded by
 * GpioPinOf, and SettingText words the result for tooltips, bank 1 lines and the description
 * alike, so the three agree. Power and ground pins come from the table alone.
 */
#include "header_pins.h"

#include "number_text.h"

namespace {
constexpr THeaderPin Gpio(int number, int gpio) { return {number, THeaderPinKind::Gpio, gpio}; }
// Power and ground pins carry GPIO -1, so the kind has to be tested before gpio is used as an
// index into the bank's bytes.
constexpr THeaderPin Pin(int number, THeaderPinKind kind) { return {number, kind, -1}; }
constexpr THeaderPinKind V3 = THeaderPinKind::Power3V3, V5 = THeaderPinKind::Power5V, Gnd = THeaderPinKind::Ground;

// Two by two as the header has them: odd numbers on one row, even on the other.
// clang-format off
constexpr std::array<THeaderPin, HeaderPinCount> Header = {
    Pin(1, V3),   Pin(2, V5),
    Gpio(3, 2),   Pin(4, V5),
    Gpio(5, 3),   Pin(6, Gnd),
    Gpio(7, 4),   Gpio(8, 14),
    Pin(9, Gnd),  Gpio(10, 15),
    Gpio(11, 17), Gpio(12, 18),
    Gpio(13, 27), Pin(14, Gnd),
    Gpio(15, 22), Gpio(16, 23),
    Pin(17, V3),  Gpio(18, 24),
    Gpio(19, 10), Pin(20, Gnd),
    Gpio(21, 9),  Gpio(22, 25),
    Gpio(23, 11), Gpio(24, 8),
    Pin(25, Gnd), Gpio(26, 7),
    Gpio(27, 0),  Gpio(28, 1),
    Gpio(29, 5),  Pin(30, Gnd),
    Gpio(31, 6),  Gpio(32, 12),
    Gpio(33, 13), Pin(34, Gnd),
    Gpio(35, 19), Gpio(36, 16),
    Gpio(37, 26), Gpio(38, 20),
    Pin(39, Gnd), Gpio(40, 21)};
// clang-format on

// "OUTPUT, pull UP", with reserved bits named as the Atoms page names them.
std::string SettingText(const TGpioPin& pin) {
  std::string text = std::string(GpioFunctionName(pin.function)) + ", pull " + GpioPullName(pin.pull);
  if (pin.reserved != 0) text += " (reserved bits " + HexByteText(pin.reserved) + ")";
  return text;
}

// The used flag is tested first, so an unused pin looks free whatever function its byte names.
// What is neither input nor output shares one look.
TPinLook LookOf(const TGpioPin& pin) {
  if (!pin.used) return TPinLook::Free;
  if (pin.function == TGpioFunction::Input) return TPinLook::Input;
  if (pin.function == TGpioFunction::Output) return TPinLook::Output;
  return TPinLook::Alt;
}

// GPIO 0 and 1 carry the ID EEPROM's bus.
const char* IdEepromLine(int gpio) { return gpio == 0 ? "ID_SD" : "ID_SC"; }

// Builds the face in steps: the plain GPIO name, then the setting from the byte, then the ID
// EEPROM note for a GPIO below FirstSettableGpio. IdEepromLine calls each GPIO but 0 ID_SC, so
// that limit must leave out 0 and 1 only.
TPinFace GpioFace(const THeaderPin& pin, const std::optional<uint8_t>& byte) {
  TPinFace face{pin, TPinLook::Free, "GPIO " + std::to_string(pin.gpio), "", pin.gpio >= FirstSettableGpio};
  const std::string tip = "Pin " + std::to_string(pin.number) + ": GPIO " + std::to_string(pin.gpio);
  const std::string click = face.settable ? ". Click to set it in Set GPIO." : "";
  // Returns before the ID EEPROM step, so GPIO 0 without a byte shows as "GPIO 0 ?" in the NoByte
  // look, not as a bus line.
  if (!byte) {
    face.look = TPinLook::NoByte;
    face.label += " ?";
    face.tip = tip + ", its box on the GPIO page holds no byte" + click;
    return face;
  }
  const TGpioPin setting = GpioPinOf(*byte);
  face.look = LookOf(setting);
  if (setting.used) {
    face.label += std::string(" ") + GpioFunctionName(setting.function) + " " + GpioPullName(setting.pull);
    face.tip = tip + ", " + SettingText(setting) + click;
  } else {
    face.tip = tip + ", not used" + click;
  }
  // Replaces the look but adds to the texts, so a setting made on these pins still shows. An
  // unused GPIO 0 gets the label "GPIO 0 ID_SD" and the tip "Pin 27: GPIO 0, not used, the ID
  // EEPROM's data line (ID_SD), which no map may claim".
  if (!face.settable) {
    face.look = TPinLook::IdEeprom;
    face.label += std::string(" ") + IdEepromLine(pin.gpio);
    face.tip += std::string(", the ID EEPROM's ") + (pin.gpio == 0 ? "data" : "clock") + " line (" +
                IdEepromLine(pin.gpio) + "), which no map may claim";
  }
  return face;
}
}  // namespace

const std::array<THeaderPin, HeaderPinCount>& HeaderPins() { return Header; }

// Also measured for the legend's width, so a longer name widens the picture.
const char* PinLookName(TPinLook look) {
  switch (look) {
    case TPinLook::Input:
      return "INPUT";
    case TPinLook::Output:
      return "OUTPUT";
    case TPinLook::Alt:
      return "ALT0–ALT5";
    case TPinLook::Free:
      return "GPIO not used";
    case TPinLook::IdEeprom:
      return "ID EEPROM bus";
    case TPinLook::Power:
      return "Power";
    case TPinLook::Ground:
      return "Ground";
    case TPinLook::NoByte:
      return "Box holds no byte";
  }
  return "";
}

std::array<TPinFace, HeaderPinCount> HeaderPinFaces(const TBank0Bytes& bank0) {
  std::array<TPinFace, HeaderPinCount> faces;
  for (size_t i = 0; i < Header.size(); ++i) {
    const THeaderPin& pin = Header[i];
    const std::string number = "Pin " + std::to_string(pin.number) + ": ";
    switch (pin.kind) {
      case THeaderPinKind::Power3V3:
        faces[i] = {pin, TPinLook::Power, "3V3", number + "3.3 V power"};
        break;
      case THeaderPinKind::Power5V:
        faces[i] = {pin, TPinLook::Power, "5V", number + "5 V power"};
        break;
      case THeaderPinKind::Ground:
        faces[i] = {pin, TPinLook::Ground, "GND", number + "ground"};
        break;
      case THeaderPinKind::Gpio:
        faces[i] = GpioFace(pin, bank0[static_cast<size_t>(pin.gpio)]);
        break;
    }
  }
  return faces;
}

std::vector<std::string> Bank1PinLines(const TBank1Bytes& bank1) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < bank1.size(); ++i) {
    const TGpioPin pin = GpioPinOf(bank1[i]);
    // The array counts from the bank's first pin, which is added back to give the GPIO number.
    if (pin.used) lines.push_back("GPIO " + std::to_string(GpioBank1FirstPin + i) + ": " + SettingText(pin));
  }
  return lines;
}

// Unused pins are left out, but a box without a byte is named, since its pin's setting is unknown.
// With no bank 1 bytes, nothing is said of that bank.
std::string HeaderPinsDescription(const TBank0Bytes& bank0, const std::optional<TBank1Bytes>& bank1) {
  std::vector<std::string> parts;
  for (const THeaderPin& pin : Header) {
    if (pin.kind != THeaderPinKind::Gpio) continue;
    const std::optional<uint8_t>& byte = bank0[static_cast<size_t>(pin.gpio)];
    const std::string name = "pin " + std::to_string(pin.number) + ", GPIO " + std::to_string(pin.gpio) + ": ";
    if (!byte)
      parts.push_back(name + "no byte in its box");
    else if (const TGpioPin setting = GpioPinOf(*byte); setting.used)
      parts.push_back(name + SettingText(setting));
  }
  if (bank1)
    for (const std::string& line : Bank1PinLines(*bank1)) parts.push_back("bank 1, " + line);
  if (parts.empty()) return "No GPIO is used.";
  std::string text;
  // The text is empty only before the first part, so the separator goes between parts and not in
  // front.
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}
