/*
 * Turns an image back into settings text and refuses what it cannot reproduce. WriteSettingsText
 * decodes the bytes, turns away images it has no way to express, then appends to one growing
 * string: identity first, then power, the GPIO banks, and the device-tree and custom data in
 * stored order. A compiled overlay may go to a side file instead. Last, the text goes through
 * BuildSettingsImage and the result is compared with the image, so a detail the formatting helpers
 * drop ends in a refusal, not in a silently different board.
 */
#include "settings_text_writer.h"

#include <algorithm>
#include <cstdio>

#include "atom_bytes.h"
#include "atom_decoder.h"
#include "atom_report.h"
#include "gpio_map.h"
#include "layout_names.h"
#include "number_text.h"
#include "settings_side_files.h"
#include "settings_text_reader.h"
#include "uuid_text.h"

namespace {
bool Printable(uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// Empty data has to be excluded by hand, because all_of is true for an empty range; it goes on to
// TextLike, which accepts it, and becomes an empty text block.
bool OneLineString(const std::vector<uint8_t>& data) {
  return !data.empty() && std::all_of(data.begin(), data.end(), [](uint8_t b) {
    return Printable(b) && b != '"' && b != '#';
  });
}

// Text a person can read in a text block: no control bytes but line ends and
// tabs, and no backslash before a quote, which would be written as \\" and so
// hold the \" that ends the block.
bool TextLike(const std::vector<uint8_t>& data) {
  const uint8_t backslashQuote[] = {'\\', '"'};
  return std::all_of(data.begin(), data.end(),
                     [](uint8_t b) { return Printable(b) || b == '\n' || b == '\r' || b == '\t' || b >= 0x80; }) &&
         std::search(data.begin(), data.end(), std::begin(backslashQuote), std::end(backslashQuote)) == data.end();
}

// Opened by the lone quote at the end of the keyword's line.
std::string TextBlock(const std::vector<uint8_t>& data) {
  std::string text = " \"\n";
  for (const uint8_t b : data) {
    switch (b) {
      // A backslash is doubled so that it cannot be taken for the start of an escape: the bytes a,
      // \, b are written as a\\b.
      case '\\': text += "\\\\"; break;
      case '\r': text += "\\r"; break;
      default: text += static_cast<char>(b);
    }
  }
  // The closing \" follows the last byte directly, with no line end put before it, since an added
  // one would count as data.
  return text + "\\\"\n";
}

std::string HexLines(const std::vector<uint8_t>& data) {
  constexpr size_t PerLine = 16;
  std::string text;
  for (size_t i = 0; i < data.size(); ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", data[i]);
    text += digits;
    // A line ends after 16 bytes or after the last one, so 17 bytes give a line of 16 and a line
    // of one, and 16 bytes give no blank line.
    text += (i + 1) % PerLine == 0 || i + 1 == data.size() ? "\n" : " ";
  }
  return text;
}

// As the platform's dumper writes them: a string or the quote that opens a text
// block on the keyword's line; hex data on the lines below it, to end.
std::string DataBlock(const char* keyword, const std::vector<uint8_t>& data) {
  // The order matters: the most readable form that can hold the bytes wins, and hex takes what is
  // left, such as data with a zero byte.
  if (OneLineString(data)) return std::string(keyword) + " \"" + std::string(data.begin(), data.end()) + "\"\n";
  if (TextLike(data)) return keyword + TextBlock(data);
  return std::string(keyword) + "\n" + HexLines(data) + "end\n";
}

// Padded to four lowercase digits, so 42 becomes 0x002a.
std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

// first is the GPIO number of pins[0], which lets both banks share this loop. A pin that is zero
// or not marked used gets no line; if its byte was not zero, the comparison at the end of
// WriteSettingsText decides whether that loses anything.
std::string PinLines(const uint8_t* pins, size_t count, int first) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const TGpioPin pin = GpioPinOf(pins[i]);
    if (pins[i] != 0 && pin.used)
      text += "setgpio " + std::to_string(first + static_cast<int>(i)) + " " + GpioFunctionName(pin.function) +
              " " + GpioPullName(pin.pull) + "\n";
  }
  return text;
}

// The prefix tells the banks apart: "" gives gpio_drive and "bank1_" gives bank1_gpio_drive.
// Values are written in hexadecimal. snprintf would cut a text over 127 characters without a word,
// so a much longer prefix needs a larger buffer.
std::string BankLines(const char* prefix, uint8_t bankByte) {
  const TGpioBankControl c = GpioBankControlOf(bankByte);
  const std::string p(prefix);
  char text[128];
  std::snprintf(text, sizeof text, "%sgpio_drive %X\n%sgpio_slew %X\n%sgpio_hysteresis %X\n", p.c_str(), c.drive,
                p.c_str(), c.slew, p.c_str(), c.hysteresis);
  return text;
}

// The atom types WriteSettingsText can write out. A type added here also needs code there that
// writes its lines.
bool KnownType(uint16_t type) {
  return type == atVendor || type == atGPIO || type == atDeviceTree || type == atCustom || type == atGPIOBank1 ||
         type == atPowerSupply;
}

// Starts from a fresh result, so a refusal late in WriteSettingsText hands back no half-written
// text or files.
TSettingsText Refused(std::string why) {
  TSettingsText result;
  result.failure = std::move(why);
  return result;
}

// Returns the first problem found in the order listed, or an empty string when text can stand
// between quotes. The search covers the whole std::string, so a zero byte in the middle is found
// too.
std::string QuoteProblem(const char* what, const std::string& text) {
  for (const char c : {'#', '"', '\n', '\r', '\0'})
    if (text.find(c) != std::string::npos) {
      const std::string shown = c == '#' ? "\"#\"" : c == '"' ? "a double quote" : c == '\0' ? "a zero byte" : "a line end";
      return std::string("The ") + what + " text holds " + shown + ": the settings text cannot carry it.";
    }
  return "";
}

// Why text does not build back to image, naming the atom where the bytes part.
std::string Mismatch(const TDecodedImage& d, const std::vector<uint8_t>& original,
                     const std::vector<uint8_t>& rebuilt) {
  // With both ends given, mismatch stops at the shorter range: if 90 rebuilt bytes match the start
  // of a 100-byte original, the offset reported is 90. An offset outside the atoms, as in the
  // header, names no atom.
  const auto parted = std::mismatch(original.begin(), original.end(), rebuilt.begin(), rebuilt.end());
  const auto at = static_cast<uint32_t>(parted.first - original.begin());
  std::string where = "at offset " + AddressText(at);
  for (const TAtomEntry& e : d.entries)
    if (at >= e.offset && at < e.End())
      where += ", in atom " + std::to_string(e.index) + " (" + AtomTypeText(e.type) + ")";
  return "The image cannot be written as settings text: built from it, the bytes would differ " + where + ".";
}
}  // namespace

TSettingsText WriteSettingsText(const TEpromBuffer& image, const std::string& baseName, const std::string& textName) {
  const TDecodedImage d = DecodeImage(image, TLayoutFamily::Platform);
  // Tested before d.failure so that an image with no header gets this plain message.
  if (d.headerState != THeaderState::HatImage) return Refused("The image has no HAT header to write.");
  if (!d.failure.empty()) return Refused(d.failure);
  if (d.layout != TLayoutFamily::Platform)
    return Refused("The image is in the classic layout: the settings text builds HAT and HAT+ images with "
                   "CRC-16/ARC only.");
  for (const TAtomEntry& e : d.entries)
    if (!KnownType(e.type))
      return Refused("Atom " + std::to_string(e.index) + " (" + AtomTypeText(e.type) +
                     ") has no keyword in the settings text.");
  const TAtoms& atoms = d.atoms;
  if (atoms.vendor.type != atVendor) return Refused("The image has no vendor atom.");
  for (const auto& [what, text] : {std::pair{"vendor", &atoms.vendor.vstr}, {"product", &atoms.vendor.pstr}}) {
    const std::string problem = QuoteProblem(what, *text);
    if (!problem.empty()) return Refused(problem);
  }

  TSettingsText result;
  result.layout = atoms.header.version == 2 ? ilHatPlus : ilHat;
  const bool plus = result.layout == ilHatPlus;
  std::string& text = result.text;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name;
  // "out/board" gives "board".
  const std::string base = baseName.substr(baseName.rfind('/') + 1);
  // A text of no known name may lie beside the image it came from: no command that writes over that.
  text = std::string("# zorvane-cli --layout ") + LayoutName(result.layout) + " build --settings " +
         (textName.empty() ? "FILE -o IMAGE" : textName + " -o " + base + ".eep") + " builds this " +
         (plus ? "HAT+" : "HAT") + " image (header version " + std::to_string(atoms.header.version) + ") again\n";
  if (atoms.vendor.uuid != TGUID{}) text += "product_uuid " + CanonicalUuidText(atoms.vendor.uuid) + "\n";
  text += "product_id " + Hex4(atoms.vendor.pid) + "\nproduct_ver " + Hex4(atoms.vendor.pver) + "\n";
  text += "vendor \"" + atoms.vendor.vstr + "\"\nproduct \"" + atoms.vendor.pstr + "\"\n";
  // hasPower is what tells an atom of 0 mA from no atom at all; current_ma alone could not.
  if (d.hasPower && atoms.power.current_ma == 0)
    text += "# A power-supply atom of 0 mA: current_supply 0 makes one only after a current above 0\n"
            "current_supply 1\ncurrent_supply 0\n";
  else if (d.hasPower)
    text += "current_supply " + std::to_string(atoms.power.current_ma) + "\n";
  // Written whatever the layout is. The HAT+ layout takes no GPIO keywords, so a HAT+ image with a
  // map is refused by the rebuild below.
  if (d.hasGpioMap) {
    text += BankLines("", atoms.gpio.bank_drive) + "back_power " + std::to_string(atoms.gpio.power) + "\n";
    text += PinLines(atoms.gpio.pins.data(), atoms.gpio.pins.size(), 0);
  }
  if (d.hasGpioBank1) {
    text += BankLines("bank1_", atoms.gpioBank1.bank_drive);
    text += PinLines(atoms.gpioBank1.pins.data(), atoms.gpioBank1.pins.size(), GpioBank1FirstPin);
  }
  // These sources must match what the caller is given: the same layout, and the overlay's bytes in
  // dtFile, so that the rebuild needs no file on disk.
  TSettingsSources sources;
  sources.layout = result.layout;
  for (const TAtomEntry& e : d.entries) {
    const std::vector<uint8_t> data(image.begin() + e.dataOffset, image.begin() + e.dataOffset + e.dataBytes);
    // The side file is for the HAT layout, as HAT+ takes no DT file. Other device-tree data and
    // custom atoms stay in the text, and the remaining types were written above from their decoded
    // fields.
    if (e.type == atDeviceTree && !plus && IsCompiledOverlay(data)) {
      const std::string name = baseName + "-overlay.dtbo";
      // Named as it lies beside the text, wherever that is.
      text += DtFileComment(base + "-overlay.dtbo");
      result.files.push_back({name, data});
      sources.dtFile = data;
    } else if (e.type == atDeviceTree || e.type == atCustom) {
      text += DataBlock(e.type == atDeviceTree ? "dt_blob" : "custom_data", data);
    }
  }

  // The proof: the text and its files build the same bytes again.
  sources.text = text;
  // The image's own size serves as the capacity, so the rebuilt image may not outgrow it.
  const TSettingsImage rebuilt = BuildSettingsImage(sources, static_cast<uint32_t>(image.size()));
  if (rebuilt.failure.Failed())
    return Refused("The image cannot be written as settings text: " + rebuilt.failure.detail);
  // The buffer can be longer than the image in it: with eeplen 300 in a 4096-byte read, 300 bytes
  // are compared and the rest is ignored. The minimum keeps the range inside a buffer shorter than
  // eeplen.
  const std::vector<uint8_t> original(image.begin(), image.begin() + std::min<size_t>(d.atoms.header.eeplen, image.size()));
  if (rebuilt.bytes != original) return Refused(Mismatch(d, original, rebuilt.bytes));
  return result;
}
