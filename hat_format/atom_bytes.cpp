#include "atom_bytes.h"

#include "le_bytes.h"

namespace {
void PutAtomHeader(std::vector<uint8_t>& out, uint16_t type, uint16_t count, uint32_t dlen) {
  PutU16(out, type);
  PutU16(out, count);
  PutU32(out, dlen);
}

void PutText(std::vector<uint8_t>& out, const std::string& text, size_t count) {
  for (size_t i = 0; i < count; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Offsets inside the vendor data.
constexpr uint32_t VendorPid = 16, VendorPver = 18, VendorVslen = 20, VendorPslen = 21, VendorStrings = 22;
}  // namespace

std::vector<uint8_t> HeaderBytesOf(const TheHeader& header) {
  std::vector<uint8_t> out(header.signature.begin(), header.signature.end());
  out.push_back(header.version);
  out.push_back(header.reserved);
  PutU16(out, header.numatoms);
  PutU32(out, header.eeplen);
  return out;
}

TheHeader ReadHeader(const TEpromBuffer& image) {
  TheHeader header;
  for (int i = 0; i < 4; ++i) header.signature[i] = static_cast<char>(image[i]);
  header.version = image[4];
  header.reserved = image[5];
  header.numatoms = GetU16(image, 6);
  header.eeplen = GetU32(image, 8);
  return header;
}

std::vector<uint8_t> VendorBytesOf(const TheaVendor& vendor) {
  std::vector<uint8_t> out;
  PutAtomHeader(out, vendor.type, vendor.count, vendor.dlen);
  PutU32(out, vendor.uuid.D1);
  PutU16(out, vendor.uuid.D2);
  PutU16(out, vendor.uuid.D3);
  out.insert(out.end(), vendor.uuid.D4.begin(), vendor.uuid.D4.end());
  PutU16(out, vendor.pid);
  PutU16(out, vendor.pver);
  out.push_back(vendor.vslen);
  out.push_back(vendor.pslen);
  PutText(out, vendor.vstr, vendor.vslen);
  PutText(out, vendor.pstr, vendor.pslen);
  return out;
}

std::vector<uint8_t> GpioBytesOf(const TheaGPIO& gpio) {
  std::vector<uint8_t> out;
  PutAtomHeader(out, gpio.type, gpio.count, gpio.dlen);
  out.push_back(gpio.bank_drive);
  out.push_back(gpio.power);
  out.insert(out.end(), gpio.pins.begin(), gpio.pins.end());
  return out;
}

uint32_t VendorDataBytes(const TEpromBuffer& image, uint32_t pos) {
  return VendorFixedBytes + image[pos + VendorVslen] + image[pos + VendorPslen];
}

void ReadVendorData(const TEpromBuffer& image, uint32_t pos, TheaVendor& vendor) {
  vendor.uuid.D1 = GetU32(image, pos);
  vendor.uuid.D2 = GetU16(image, pos + 4);
  vendor.uuid.D3 = GetU16(image, pos + 6);
  for (int i = 0; i < 8; ++i) vendor.uuid.D4[i] = image[pos + 8 + i];
  vendor.pid = GetU16(image, pos + VendorPid);
  vendor.pver = GetU16(image, pos + VendorPver);
  vendor.vslen = image[pos + VendorVslen];
  vendor.pslen = image[pos + VendorPslen];
  const auto strings = image.begin() + pos + VendorStrings;
  vendor.vstr.assign(strings, strings + vendor.vslen);
  vendor.pstr.assign(strings + vendor.vslen, strings + vendor.vslen + vendor.pslen);
  vendor.crc16 = GetU16(image, pos + VendorStrings + vendor.vslen + vendor.pslen);
}

void ReadGpioData(const TEpromBuffer& image, uint32_t pos, TheaGPIO& gpio) {
  gpio.bank_drive = image[pos];
  gpio.power = image[pos + 1];
  for (int i = 0; i < GpioPinCount; ++i) gpio.pins[i] = image[pos + 2 + i];
  gpio.crc16 = GetU16(image, pos + GpioDataBytes - 2);
}
