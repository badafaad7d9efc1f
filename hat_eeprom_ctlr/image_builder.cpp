// Making new HAT content and replacing the payload of a custom atom.
#include <algorithm>
#include <string>

#include "device_errors.h"
#include "hat_eeprom_ctlr.h"
#include "le_bytes.h"
#include "utf8_prefix.h"
#include "uuid_source.h"

namespace {
// Longest text a one-byte length field can describe.
constexpr size_t MaxAtomTextBytes = 255;

// Appends exactly count bytes, cutting longer text and padding shorter text with zeros, so that
// the data matches its length field: "ab" with count 4 gives 61 62 00 00.
void PutBytes(std::vector<uint8_t>& out, const std::string& text, size_t count) {
  for (size_t i = 0; i < count; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Written field by field, so that struct padding never reaches the image: 4 + 1 + 1 + 2 + 4 = 12
// bytes.
std::vector<uint8_t> HeaderBytesOf(const TheHeader& header) {
  std::vector<uint8_t> out(header.signature.begin(), header.signature.end());
  out.push_back(header.version);
  out.push_back(header.reserved);
  PutU16(out, header.numatoms);
  PutU32(out, header.eeplen);
  return out;
}

// type .. pstr: what the CRC covers.
std::vector<uint8_t> VendorBytesOf(const TheaVendor& vendor) {
  std::vector<uint8_t> out;
  PutU16(out, vendor.type);
  PutU16(out, vendor.count);
  PutU32(out, vendor.dlen);
  PutU32(out, vendor.uuid.D1);
  PutU16(out, vendor.uuid.D2);
  PutU16(out, vendor.uuid.D3);
  out.insert(out.end(), vendor.uuid.D4.begin(), vendor.uuid.D4.end());
  PutU16(out, vendor.pid);
  PutU16(out, vendor.pver);
  out.push_back(vendor.vslen);
  out.push_back(vendor.pslen);
  PutBytes(out, vendor.vstr, vendor.vslen);
  PutBytes(out, vendor.pstr, vendor.pslen);
  return out;
}

// type .. last pin: what the CRC covers.
std::vector<uint8_t> GpioBytesOf(const TheaGPIO& gpio) {
  std::vector<uint8_t> out;
  PutU16(out, gpio.type);
  PutU16(out, gpio.count);
  PutU32(out, gpio.dlen);
  out.push_back(gpio.bank_drive);
  out.push_back(gpio.power);
  out.insert(out.end(), gpio.pins.begin(), gpio.pins.end());
  return out;
}

// Takes the atom by value, so the CRC is added to a copy. It follows the bytes it covers, low byte
// first.
void AppendWithCrc(std::vector<uint8_t>& out, std::vector<uint8_t> atom, uint16_t crc) {
  PutU16(atom, crc);
  out.insert(out.end(), atom.begin(), atom.end());
}
}  // namespace

void THat_eeprom_ctlr::NewUUID() { FAtoms.vendor.uuid = SystemUuid(); }

// Fills in a header, a vendor atom and a GPIO atom in memory; the image changes only in
// BuildBuffer. Each CRC is computed after the other fields of its atom are set, and a field set
// later would not be covered.
void THat_eeprom_ctlr::InitAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid,
                                 uint16_t pver) {
  ResetAtoms();

  TheHeader& header = FAtoms.header;
  header.signature = {'R', '-', 'P', 'i'};
  header.version = 1;
  header.reserved = 0;
  // The vendor and GPIO atoms.
  header.numatoms = 2;

  TheaVendor& vendor = FAtoms.vendor;
  vendor.type = atVendor;
  vendor.count = 0;
  // Sets the UUID in the same atom that vendor refers to, so it has to come before the CRC.
  NewUUID();
  vendor.pid = pid;
  vendor.pver = pver;
  // Cut, never wrapped: a length taken modulo 256 would keep a stray tail of the text.
  vendor.vstr = Utf8Prefix(vendorText, MaxAtomTextBytes);
  vendor.pstr = Utf8Prefix(productText, MaxAtomTextBytes);
  // Taken from the cut text, so the length fits one byte.
  vendor.vslen = static_cast<uint8_t>(vendor.vstr.size());
  vendor.pslen = static_cast<uint8_t>(vendor.pstr.size());
  // Counts what follows the atom's header, the CRC included.
  vendor.dlen = VendorFixedBytes + vendor.vslen + vendor.pslen;
  const std::vector<uint8_t> vendorBytes = VendorBytesOf(vendor);
  vendor.crc16 = CRC16(vendorBytes.data(), static_cast<uint32_t>(vendorBytes.size()));

  TheaGPIO& gpio = FAtoms.gpio;
  gpio.type = atGPIO;
  gpio.count = 1;
  gpio.dlen = GpioDataBytes;
  gpio.bank_drive = 0;
  gpio.power = 0;
  gpio.pins.fill(0);
  const std::vector<uint8_t> gpioBytes = GpioBytesOf(gpio);
  gpio.crc16 = CRC16(gpioBytes.data(), static_cast<uint32_t>(gpioBytes.size()));

  FAtoms.dt.type = 0;
  // The total length: with both texts at 255 bytes it is 12 + 542 + 40 = 594.
  header.eeplen = HeaderBytes + AtomHeaderBytes + vendor.dlen + GpioAtomBytes;
}

// Lays the atoms out from address 0 and fills the rest with 0xFF. With numatoms 0 the whole image
// becomes 0xFF.
void THat_eeprom_ctlr::BuildBuffer() {
  std::vector<uint8_t> content;
  if (FAtoms.header.numatoms != 0) {
    content = HeaderBytesOf(FAtoms.header);
    // The CRC is written as stored and not computed here.
    if (FAtoms.vendor.type == atVendor) AppendWithCrc(content, VendorBytesOf(FAtoms.vendor), FAtoms.vendor.crc16);
    if (FAtoms.gpio.type == atGPIO) AppendWithCrc(content, GpioBytesOf(FAtoms.gpio), FAtoms.gpio.crc16);
  }
  // At most 12 + 542 + 40 bytes, well inside the smallest image of 2048.
  TEpromBuffer& image = *FBuffer;
  std::copy(content.begin(), content.end(), image.begin());
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(content.size()), image.end(), 0xFF);
}

// The shared gate of both custom data operations: it initializes if needed, then checks that the
// atom exists, lies inside the image and has the given payload size. On false the failure is
// already stored, and the caller just returns.
bool THat_eeprom_ctlr::FindCustom(uint16_t index, uint16_t size) {
  if (!FInitialized) Init();
  const size_t known = FAtoms.customs.size();
  if (index >= known) {
    Fail(msg::CustomNotInitialized, "There is no custom atom " + std::to_string(index) + ": the image holds " +
                                        std::to_string(known) + " custom atom" + (known == 1 ? "" : "s") + ".");
    return false;
  }
  const TheaCustom& custom = FAtoms.customs[index];
  // A smaller capacity chosen since the decode may have cut the atom off.
  if (custom.position + custom.dlen > FBuffer->size()) {
    Fail(msg::CustomNotInitialized, "Custom atom " + std::to_string(index) + " at " +
                                        AddressText(custom.position - AtomHeaderBytes) + " lies beyond the image of " +
                                        std::to_string(FBuffer->size()) + " bytes: read the chip again.");
    return false;
  }
  // dlen includes the two CRC bytes: a 10-byte payload needs a dlen of 12.
  if (custom.dlen != static_cast<uint32_t>(size) + 2) {
    Fail(msg::CustomDataSize, "Custom atom " + std::to_string(index) + " holds " + std::to_string(custom.dlen - 2) +
                                  " payload bytes, not " + std::to_string(size) + ".");
    return false;
  }
  return true;
}

// Replaces a payload of unchanged size in the decoded atom, the image and the chip, in that order.
// If the chip write fails, the first two keep the new bytes.
void THat_eeprom_ctlr::SetCustomData(uint16_t index, const uint8_t* source, uint16_t size) {
  if (!FindCustom(index, size)) return;
  TheaCustom& custom = FAtoms.customs[index];
  TEpromBuffer& image = *FBuffer;
  // The decoder only records atoms wholly inside the image, so header, payload and CRC fit.
  const uint16_t p = static_cast<uint16_t>(custom.position);
  std::copy_n(source, size, custom.data.begin());
  std::copy_n(source, size, image.begin() + p);
  // Covers the atom's header and payload, so it starts before p and must follow the payload copy.
  custom.crc16 = CRC16(image.data() + p - AtomHeaderBytes, size + AtomHeaderBytes);
  // Low byte first: 0x1234 is stored as 34 12.
  image[p + size] = static_cast<uint8_t>(custom.crc16 & 0xFF);
  image[p + size + 1] = static_cast<uint8_t>(custom.crc16 >> 8);
  // Only payload and CRC go to the chip; the atom's header has not changed.
  WriteArray(p, static_cast<uint16_t>(size + 2), image);
}

// Copies from the decoded atom, without the CRC. destination needs room for size bytes and stays
// untouched when FindCustom refuses.
void THat_eeprom_ctlr::GetCustomData(uint16_t index, uint8_t* destination, uint16_t size) {
  if (!FindCustom(index, size)) return;
  std::copy_n(FAtoms.customs[index].data.begin(), size, destination);
}
