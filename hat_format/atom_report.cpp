#include "atom_report.h"

#include <algorithm>
#include <cstdio>

#include "atom_bytes.h"
#include "escaped_text.h"
#include "gpio_map.h"
#include "number_text.h"

namespace {
// Takes the raw 16-bit value rather than the enum, so a type outside the list, such as 7, reaches
// the default.
const char* TypeName(uint16_t type) {
  switch (type) {
    case atVendor: return "vendor info";
    case atGPIO: return "GPIO map";
    case atDeviceTree: return "device tree";
    case atCustom: return "custom data";
    case atGPIOBank1: return "GPIO map bank 1";
    case atPowerSupply: return "power supply";
    case atInvalid:
    case atInvalidHigh: return "invalid";
    default: return "unknown";
  }
}

// Platform is the one layout tested for; a layout of another value is labelled CCITT-FALSE.
std::string LayoutCrcText(const TDecodedImage& decoded) {
  return LayoutText(LayoutOf(decoded)) +
         (decoded.layout == TLayoutFamily::Platform ? " (CRC-16/ARC)" : " (CRC-16/CCITT-FALSE)");
}

std::string SpacedHex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    // Holds a space, two hex digits and the terminating zero; a longer format would be cut off by
    // snprintf.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", b);
    text += digits;
  }
  return text;
}
}  // namespace

std::string AtomTypeText(uint16_t type) { return HexWordText(type) + " " + TypeName(type); }

std::string CrcCheckText(const TAtomEntry& entry) {
  switch (entry.check) {
    case TCrcCheck::Arc: return "ARC";
    case TCrcCheck::Classic: return "CCITT-FALSE";
    // Leaves the switch for the return below, which shows layoutCrc; the stored CRC has its own
    // column in AtomRows.
    case TCrcCheck::Bad: break;
  }
  return "bad (" + HexWordText(entry.layoutCrc) + ")";
}

std::string SignatureText(const TheHeader& header) {
  const auto& signature = header.signature;
  // Without a zero byte find returns end, so all four characters are taken; a leading zero byte
  // gives an empty string.
  return std::string(signature.begin(), std::find(signature.begin(), signature.end(), '\0'));
}

std::vector<TAtomRow> AtomRows(const TDecodedImage& decoded) {
  std::vector<TAtomRow> rows;
  // The values must follow the field order of TAtomRow: all six are strings, so two swapped ones
  // would still compile.
  for (const TAtomEntry& e : decoded.entries)
    rows.push_back({std::to_string(e.index), AtomTypeText(e.type), AddressText(e.offset), std::to_string(e.dlen),
                    HexWordText(e.storedCrc), CrcCheckText(e)});
  return rows;
}

namespace {
// N lets one body serve banks of different size. The index is relative to the bank, so index 4
// with first 28 is listed as GPIO 32.
template <size_t N>
void PinLines(std::vector<std::string>& lines, const std::array<uint8_t, N>& pins, int first) {
  for (size_t i = 0; i < N; ++i)
    if (pins[i] != 0) lines.push_back("GPIO " + std::to_string(first + static_cast<int>(i)) + ": " + GpioPinText(pins[i]));
}
}  // namespace

std::vector<std::string> AtomFieldLines(const TDecodedImage& decoded) {
  const TAtoms& atoms = decoded.atoms;
  std::vector<std::string> lines;
  // The type is tested first: it stays 0 in a default TAtoms, and then the overlay data is not
  // looked at.
  if (atoms.dt.type == atDeviceTree && !IsCompiledOverlay(atoms.dt.data))
    lines.push_back("Overlay name: " + EscapedText(OverlayName(atoms.dt.data)));
  if (decoded.hasGpioMap) {
    lines.push_back("GPIO bank 0: " + GpioBankControlText(atoms.gpio.bank_drive) + ", back power " +
                    std::to_string(atoms.gpio.power));
    PinLines(lines, atoms.gpio.pins, 0);
  }
  if (decoded.hasGpioBank1) {
    lines.push_back("GPIO bank 1: " + GpioBankControlText(atoms.gpioBank1.bank_drive));
    PinLines(lines, atoms.gpioBank1.pins, GpioBank1FirstPin);
  }
  if (decoded.hasPower) lines.push_back("Power supply: " + CountText(atoms.power.current_ma) + " mA");
  return lines;
}

std::vector<std::string> ProblemLines(const TDecodedImage& decoded) {
  if (decoded.problems.empty()) return {"No problems found"};
  std::vector<std::string> lines;
  for (const TImageProblem& problem : decoded.problems) lines.push_back(problem.text);
  return lines;
}

std::string LayoutLine(const TDecodedImage& decoded) {
  const std::string layout = LayoutCrcText(decoded);
  switch (decoded.layoutBasis) {
    case TLayoutBasis::Majority:
      // The larger count belongs to the layout that won: 3 ARC and 1 classic match among 4 atoms
      // read "3 of 4 atoms".
      return layout + ", from the CRCs of " + std::to_string(std::max(decoded.arcMatches, decoded.classicMatches)) +
             " of " + std::to_string(decoded.entries.size()) + " atoms";
    case TLayoutBasis::Version:
      return layout + ", from header version " + std::to_string(decoded.atoms.header.version) +
             ": as many atoms match either CRC";
    case TLayoutBasis::Fallback: break;
  }
  // Reached for the fallback basis, where the wording separates an image without atoms from one
  // whose atoms match neither CRC.
  return layout + ", the chosen one: " +
         (decoded.entries.empty() ? "no atoms to tell" : "no atom's CRC matches either");
}

std::string HeaderStateText(const TDecodedImage& decoded, TBytesOf of) {
  const std::string blank = of == TBytesOf::Chip ? "The chip is blank" : "The image is blank";
  switch (decoded.headerState) {
    case THeaderState::HatImage: return "";
    case THeaderState::BlankFF: return blank + " (every byte 0xFF)";
    case THeaderState::BlankZero: return blank + " (every byte 0x00)";
    case THeaderState::NoHeader: break;
  }
  if (decoded.firstBytes.empty()) return "No HAT header: the image is empty";
  return "No HAT header: the first bytes are " + SpacedHex(decoded.firstBytes);
}
