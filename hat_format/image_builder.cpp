/*
 * Turns HAT settings into atom records and image bytes. AtomsOf fills the header, vendor and GPIO
 * records, and LaidOut writes them out one after another. NewAtoms and LayOutImage offer these two
 * steps separately for an image of fixed size, while BuildImage checks its content, adds the other
 * atoms and returns just the bytes used. The CRCs are computed when the records are filled, so
 * laying them out needs the same layout family.
 */
#include "image_builder.h"

#include <algorithm>

#include "atom_bytes.h"
#include "atom_text_rules.h"
#include "escaped_text.h"
#include "le_bytes.h"
#include "utf8_prefix.h"

namespace {
// atom arrives without its CRC; being a copy, it can take the two bytes here without changing the
// caller's.
void AppendWithCrc(std::vector<uint8_t>& out, std::vector<uint8_t> atom, uint16_t crc) {
  PutU16(atom, crc);
  out.insert(out.end(), atom.begin(), atom.end());
}

void AppendAtom(std::vector<uint8_t>& out, TLayoutFamily family, std::vector<uint8_t> atom) {
  // Taken in its own statement because the call below moves atom away, and the order in which
  // arguments are evaluated is not fixed.
  const uint16_t crc = AtomCrc(family, atom.data(), static_cast<uint32_t>(atom.size()));
  AppendWithCrc(out, std::move(atom), crc);
}

uint16_t CrcOf(TLayoutFamily family, const std::vector<uint8_t>& bytes) {
  return AtomCrc(family, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Strings within the 255-byte limit already.
TAtoms AtomsOf(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver,
               const TGUID& uuid, TImageLayout layout, const TGpioSettings& gpioSettings) {
  const TLayoutFamily family = FamilyOf(layout);
  TAtoms atoms;
  TheHeader& header = atoms.header;
  header.signature = {'R', '-', 'P', 'i'};
  header.version = HeaderVersionOf(layout);
  header.reserved = 0;

  TheaVendor& vendor = atoms.vendor;
  vendor.type = atVendor;
  vendor.count = 0;
  vendor.uuid = uuid;
  vendor.pid = pid;
  vendor.pver = pver;
  vendor.vstr = vendorText;
  vendor.pstr = productText;
  // The cast relies on the 255-byte limit: a text of 300 bytes would be recorded as 44 long.
  vendor.vslen = static_cast<uint8_t>(vendor.vstr.size());
  vendor.pslen = static_cast<uint8_t>(vendor.pstr.size());
  // The fixed 24 bytes include the CRC. Texts of 4 and 5 bytes give a dlen of 33 and an eeplen of
  // 12 + 8 + 33 = 53, or 93 once a GPIO atom is added.
  vendor.dlen = VendorFixedBytes + vendor.vslen + vendor.pslen;
  // Comes after the other vendor fields are set, since the CRC covers the bytes made from them.
  vendor.crc16 = CrcOf(family, VendorBytesOf(vendor, family));
  header.numatoms = 1;
  header.eeplen = HeaderBytes + AtomHeaderBytes + vendor.dlen;

  if (CarriesGpioMap(layout)) {
    TheaGPIO& gpio = atoms.gpio;
    gpio.type = atGPIO;
    gpio.count = 1;
    gpio.dlen = GpioDataBytes;
    gpio.bank_drive = gpioSettings.bankDrive;
    gpio.power = gpioSettings.power;
    gpio.pins = gpioSettings.pins;
    gpio.crc16 = CrcOf(family, GpioBytesOf(gpio));
    header.numatoms = 2;
    header.eeplen += GpioAtomBytes;
  }
  atoms.dt.type = 0;
  return atoms;
}

std::vector<uint8_t> LaidOut(const TAtoms& atoms, TLayoutFamily family) {
  std::vector<uint8_t> content;
  // No atoms means not even a header, so LayOutImage then fills the whole image with 0xFF.
  if (atoms.header.numatoms == 0) return content;
  content = HeaderBytesOf(atoms.header);
  // The stored CRC is written as it stands; whoever edits a record after AtomsOf must renew its
  // crc16 first.
  if (atoms.vendor.type == atVendor) AppendWithCrc(content, VendorBytesOf(atoms.vendor, family), atoms.vendor.crc16);
  if (atoms.gpio.type == atGPIO) AppendWithCrc(content, GpioBytesOf(atoms.gpio), atoms.gpio.crc16);
  return content;
}

TBuiltImage Refused(std::string why) { return {{}, FailureOf(TFailureKind::FormatError, std::move(why))}; }
}  // namespace

TAtoms NewAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver,
                const TGUID& uuid, TImageLayout layout) {
  // Cut, never wrapped: a length taken modulo 256 would keep a stray tail of the text.
  return AtomsOf(Utf8Prefix(vendorText, MaxAtomTextBytes), Utf8Prefix(productText, MaxAtomTextBytes), pid, pver,
                 uuid, layout, TGpioSettings{});
}

void LayOutImage(const TAtoms& atoms, TLayoutFamily family, TEpromBuffer& image) {
  const std::vector<uint8_t> content = LaidOut(atoms, family);
  // At most 12 + 542 + 40 bytes, well inside the smallest image of 2048.
  const size_t fits = std::min(content.size(), image.size());
  std::copy_n(content.begin(), fits, image.begin());
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(fits), image.end(), 0xFF);
}

TBuiltImage BuildImage(const TImageContent& content, uint32_t capacity) {
  // Over-long texts are refused here, where NewAtoms cuts them, so the caller learns that the text
  // does not fit.
  for (const std::string* text : {&content.vendor, &content.product})
    if (text->size() > MaxAtomTextBytes)
      return Refused(std::string("The ") + (text == &content.vendor ? "vendor" : "product") + " text is " +
                     std::to_string(text->size()) + " bytes long; an atom holds at most " +
                     std::to_string(MaxAtomTextBytes) + ".");
  if ((content.gpio || content.gpioBank1) && !CarriesGpioMap(content.layout))
    return Refused(std::string("A GPIO map was given, but the ") + LayoutText(content.layout) +
                   " carries none: HAT+ boards have no GPIO map.");
  if (content.HasPowerAtom() && content.layout != ilHatPlus)
    return Refused(std::string("A current supply was given, but the ") + LayoutText(content.layout) +
                   " carries none: only a HAT+ has a power-supply atom.");
  // A layout other than ilClassic and ilHatPlus may take either form. Bytes that are not a
  // compiled overlay are then treated as a name, so a damaged overlay is refused by the name rule.
  const std::vector<uint8_t>& dt = content.deviceTree;
  if (!dt.empty() && content.layout == ilClassic && !IsCompiledOverlay(dt))
    return Refused("The device tree is not a compiled overlay: it does not start with d0 0d fe ed.");
  if (!dt.empty() && content.layout == ilHatPlus && IsCompiledOverlay(dt))
    return Refused("The device tree is a compiled overlay: a HAT+ names its overlay; it does not embed it.");
  // Whatever front end gave it, a name the firmware looks up as a file.
  if (!dt.empty() && !IsCompiledOverlay(dt))
    if (const std::string problem = OverlayNameProblem(dt); !problem.empty())
      return Refused("The overlay name \"" + EscapedText(std::string(dt.begin(), dt.end())) + "\" " + problem + ".");

  const TLayoutFamily family = FamilyOf(content.layout);
  TAtoms atoms = AtomsOf(content.vendor, content.product, content.pid, content.pver, content.uuid, content.layout,
                         content.gpio.value_or(TGpioSettings{}));
  std::vector<uint8_t> more;
  // Doubles as the index of the next atom: 2 after vendor and GPIO, 1 where the layout has no map.
  // It is wider than the 16-bit field so that the limit check below can see a count past 65535.
  uint32_t count = atoms.header.numatoms;
  const auto append = [&](uint16_t type, const std::vector<uint8_t>& data) {
    AppendAtom(more, family, AtomBytesOf(type, static_cast<uint16_t>(count++), data));
  };
  // The order of these appends fixes both the atoms' positions and their count fields.
  if (!dt.empty()) append(atDeviceTree, dt);
  for (const std::vector<uint8_t>& data : content.customs) {
    if (data.empty())
      return Refused("Custom atom " + std::to_string(count) + " is empty: the Pi drops the HAT node.");
    append(atCustom, data);
  }
  if (content.gpioBank1) append(atGPIOBank1, GpioBank1DataOf(content.gpioBank1->bankDrive, content.gpioBank1->pins));
  if (content.HasPowerAtom()) append(atPowerSupply, PowerDataOf(content.currentSupply));
  if (count > 0xFFFF) return Refused("An image holds at most 65535 atoms.");
  // Summed in 64 bits so that a huge total cannot wrap round and pass the capacity check. Both
  // parts already include the atoms' CRCs.
  const uint64_t total = uint64_t{atoms.header.eeplen} + more.size();
  if (total > capacity)
    return Refused("The image needs " + std::to_string(total) + " bytes, more than the chip's " +
                   std::to_string(capacity) + ".");
  // Both casts are lossless after the two checks above. The atom CRCs stay valid, as they do not
  // cover the file header.
  atoms.header.numatoms = static_cast<uint16_t>(count);
  atoms.header.eeplen = static_cast<uint32_t>(total);
  // Laid out once the header's counts are known.
  TBuiltImage built;
  built.bytes = LaidOut(atoms, family);
  built.bytes.insert(built.bytes.end(), more.begin(), more.end());
  return built;
}
