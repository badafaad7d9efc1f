/*
 * Converts header and atom records to stored bytes and back. The writers append fields in stored
 * order to a new vector, atoms starting with the common 8-byte header, and leave the CRC out. The
 * readers take an atom's data without its header and CRC and go through TDataReader, so short data
 * yields zeros instead of a read past the end.
 */
#include "atom_bytes.h"

#include <algorithm>

#include "le_bytes.h"
#include "uuid_bytes.h"

namespace {
void PutAtomHeader(std::vector<uint8_t>& out, uint16_t type, uint16_t count, uint32_t dlen) {
  PutU16(out, type);
  PutU16(out, count);
  PutU32(out, dlen);
}

// Writes exactly count bytes: longer text is cut and shorter text padded with zeros, so the bytes
// agree with the length stored before them.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t count) {
  for (size_t i = 0; i < count; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Offsets inside the vendor data.
constexpr uint32_t VendorPid = 16, VendorPver = 18, VendorVslen = 20, VendorPslen = 21, VendorStrings = 22;

// Reads inside data only; what lies past its end reads as 0.
struct TDataReader {
  const std::vector<uint8_t>& data;
  uint8_t U8(size_t at) const { return at < data.size() ? data[at] : 0; }
  // Low byte first: 0x34 then 0x12 gives 0x1234.
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
  uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
  std::string Text(size_t at, size_t count) const {
    // Both ends are clamped to the data: from 22 with count 10 in 25 bytes gives the 3 bytes that
    // are there.
    const size_t from = std::min(at, data.size());
    return std::string(data.begin() + from, data.begin() + std::min(at + count, data.size()));
  }
};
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

std::vector<uint8_t> VendorBytesOf(const TheaVendor& vendor, TLayoutFamily family) {
  std::vector<uint8_t> out;
  // dlen is taken from the record as it stands, not worked out from the strings; AtomBytesOf
  // derives its own.
  PutAtomHeader(out, vendor.type, vendor.count, vendor.dlen);
  const TUuidBytes uuid = StoredUuidBytes(vendor.uuid, family);
  out.insert(out.end(), uuid.begin(), uuid.end());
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

std::vector<uint8_t> AtomBytesOf(uint16_t type, uint16_t count, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  PutAtomHeader(out, type, count, static_cast<uint32_t>(data.size() + AtomCrcBytes));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// With string lengths 5 and 7 this gives 22 + 5 + 7 = 34. If the data ends before the length
// bytes, they read as 0 and the result is 22.
uint32_t VendorDataNeeds(const std::vector<uint8_t>& data) {
  const TDataReader in{data};
  return VendorStrings + in.U8(VendorVslen) + in.U8(VendorPslen);
}

void ReadVendorData(const std::vector<uint8_t>& data, TLayoutFamily family, TheaVendor& vendor) {
  const TDataReader in{data};
  TUuidBytes uuid{};
  for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = in.U8(i);
  vendor.uuid = UuidFromStored(uuid, family);
  vendor.pid = in.U16(VendorPid);
  vendor.pver = in.U16(VendorPver);
  vendor.vslen = in.U8(VendorVslen);
  vendor.pslen = in.U8(VendorPslen);
  vendor.vstr = in.Text(VendorStrings, vendor.vslen);
  // The product string starts after the announced vendor length, not after the characters actually
  // read.
  vendor.pstr = in.Text(VendorStrings + vendor.vslen, vendor.pslen);
}

void ReadGpioData(const std::vector<uint8_t>& data, TheaGPIO& gpio) {
  const TDataReader in{data};
  gpio.bank_drive = in.U8(0);
  gpio.power = in.U8(1);
  for (int i = 0; i < GpioPinCount; ++i) gpio.pins[i] = in.U8(2 + static_cast<size_t>(i));
}

void ReadGpioBank1Data(const std::vector<uint8_t>& data, TheaGPIOBank1& bank1) {
  const TDataReader in{data};
  bank1.bank_drive = in.U8(0);
  bank1.reserved = in.U8(1);
  for (int i = 0; i < GpioBank1PinCount; ++i) bank1.pins[i] = in.U8(2 + static_cast<size_t>(i));
}

uint32_t ReadPowerData(const std::vector<uint8_t>& data) { return TDataReader{data}.U32(0); }

std::vector<uint8_t> GpioBank1DataOf(uint8_t bankDrive, const std::array<uint8_t, GpioBank1PinCount>& pins) {
  // Sized once: GCC 12 at -O2 takes an insert after a two-byte start for an overrun.
  std::vector<uint8_t> out(2 + pins.size());
  // out[1], the reserved byte, keeps the zero the vector was created with.
  out[0] = bankDrive;
  std::copy(pins.begin(), pins.end(), out.begin() + 2);
  return out;
}

std::vector<uint8_t> PowerDataOf(uint32_t currentMa) {
  std::vector<uint8_t> out;
  PutU32(out, currentMa);
  return out;
}

bool IsCompiledOverlay(const std::vector<uint8_t>& data) {
  // The size is tested first because std::equal reads as many bytes from data as the magic has.
  return data.size() >= FdtMagic.size() && std::equal(FdtMagic.begin(), FdtMagic.end(), data.begin());
}
