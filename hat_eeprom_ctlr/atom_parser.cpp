// Decoding the image into header, vendor, GPIO and custom atoms.
#include <algorithm>
#include <string>

#include "device_errors.h"
#include "hat_eeprom_ctlr.h"
#include "le_bytes.h"
#include "operation_failure.h"

namespace {
const char HatSignature[] = "R-Pi";

// Throws unless [pos, pos + count) lies inside the image; no wrap-around.
void RequireInside(const TEpromBuffer& image, uint64_t pos, uint64_t count, const std::string& what) {
  // The sum is taken in 64 bits: pos 12 with a count of 0xFFFFFFFF gives 4294967307 and is
  // refused, where 32 bits would wrap to 11 and pass.
  if (pos + count > image.size())
    throw TOperationFailure(what + " at offset " + AddressText(static_cast<uint32_t>(pos)) + " (" +
                            std::to_string(count) + " bytes) runs past the image end (" +
                            std::to_string(image.size()) + " bytes): the atom list is truncated or inconsistent.");
}

std::string AtomName(uint16_t index, uint16_t type) {
  return "Atom " + std::to_string(index) + " (type " + std::to_string(type) + ")";
}
}  // namespace

void THat_eeprom_ctlr::ResetAtoms() {
  // Everything, not only counts: values of an earlier chip must not look current.
  FAtoms = TAtoms{};
}

// Walks the atoms in order with one cursor, pos. Each atom's extent is checked with RequireInside
// before its data is read, and the Parse methods, which check nothing themselves, move pos past
// the atom. A failed check throws out of the lambda into Guarded; atoms decoded before that are
// not undone here.
void THat_eeprom_ctlr::ParseAtoms() {
  ResetAtoms();
  Guarded(msg::ParseAtoms, [&] {
    const TEpromBuffer& image = *FBuffer;
    TheHeader& header = FAtoms.header;
    RequireInside(image, 0, HeaderBytes, "The header");
    for (int i = 0; i < 4; ++i) header.signature[i] = static_cast<char>(image[i]);
    const std::string signature(header.signature.data(), std::find(header.signature.begin(), header.signature.end(), '\0'));
    if (signature != HatSignature) return;  // not a HAT image: nothing to decode, and no error

    header.version = image[4];
    header.reserved = image[5];
    header.numatoms = GetU16(image, 6);
    header.eeplen = GetU32(image, 8);
    uint32_t pos = HeaderBytes;
    for (uint16_t index = 0; index < header.numatoms; ++index) {
      RequireInside(image, pos, AtomHeaderBytes, "The header of atom " + std::to_string(index));
      const uint16_t type = GetU16(image, pos);
      const uint16_t count = GetU16(image, pos + 2);
      const uint32_t dlen = GetU32(image, pos + 4);
      pos += AtomHeaderBytes;
      switch (type) {
        case atVendor:
          // Two checks, because the second reads the string lengths at pos + 20 and pos + 21, and
          // the first makes sure those bytes exist.
          RequireInside(image, pos, VendorFixedBytes - 2, AtomName(index, type));
          RequireInside(image, pos, VendorFixedBytes + image[pos + 20] + image[pos + 21], AtomName(index, type));
          ParseVendor(count, dlen, pos);
          break;
        case atGPIO:
          RequireInside(image, pos, GpioDataBytes, AtomName(index, type));
          ParseGPIO(count, dlen, pos);
          break;
        case atCustom:
          // ParseCustom subtracts 2 from the unsigned dlen: a length of 1 would wrap to 4294967295
          // bytes.
          if (dlen < 2)
            throw TOperationFailure(AtomName(index, type) + " at offset " + AddressText(pos - AtomHeaderBytes) +
                                    " has a data length of " + std::to_string(dlen) +
                                    ", too short for its CRC: the atom list is inconsistent.");
          RequireInside(image, pos, dlen, AtomName(index, type));
          ParseCustom(count, dlen, pos);
          break;
        default:
          RequireInside(image, pos, dlen, AtomName(index, type));
          // With the extent checked, pos + dlen is at most the image size, so the addition cannot
          // wrap.
          pos += dlen;  // device tree and unknown atoms are stepped over
      }
    }
  });
}

// Expects both vendor checks in ParseAtoms to have passed. pos advances by the bytes read, 22 +
// vslen + pslen + 2: strings of 5 and 7 bytes move it 36. There is one vendor slot, so a later
// vendor atom replaces an earlier one.
void THat_eeprom_ctlr::ParseVendor(uint16_t count, uint32_t dlen, uint32_t& pos) {
  const TEpromBuffer& image = *FBuffer;
  TheaVendor& vendor = FAtoms.vendor;
  vendor.type = atVendor;
  vendor.count = count;
  vendor.dlen = dlen;
  vendor.uuid.D1 = GetU32(image, pos);
  vendor.uuid.D2 = GetU16(image, pos + 4);
  vendor.uuid.D3 = GetU16(image, pos + 6);
  for (int i = 0; i < 8; ++i) vendor.uuid.D4[i] = image[pos + 8 + i];
  vendor.pid = GetU16(image, pos + 16);
  vendor.pver = GetU16(image, pos + 18);
  vendor.vslen = image[pos + 20];
  vendor.pslen = image[pos + 21];
  pos += 22;
  vendor.vstr.assign(image.begin() + pos, image.begin() + pos + vendor.vslen);
  pos += vendor.vslen;
  vendor.pstr.assign(image.begin() + pos, image.begin() + pos + vendor.pslen);
  pos += vendor.pslen;
  vendor.crc16 = GetU16(image, pos);
  pos += 2;
}

// pos stays at the start of the atom's data until the last line, so the offsets count from there:
// drive at 0, power at 1, pins from 2, CRC at 30.
void THat_eeprom_ctlr::ParseGPIO(uint16_t count, uint32_t dlen, uint32_t& pos) {
  const TEpromBuffer& image = *FBuffer;
  TheaGPIO& gpio = FAtoms.gpio;
  gpio.type = atGPIO;
  gpio.count = count;
  gpio.dlen = dlen;
  gpio.bank_drive = image[pos];
  gpio.power = image[pos + 1];
  for (int i = 0; i < GpioPinCount; ++i) gpio.pins[i] = image[pos + 2 + i];
  gpio.crc16 = GetU16(image, pos + 30);
  pos += GpioDataBytes;
}

// dlen counts the payload and its 2 CRC bytes: with dlen 10, data gets 8 bytes and the CRC is read
// 8 bytes after the payload's start, which position keeps. Atoms are appended as met, so an index
// into customs counts custom atoms, not all atoms.
void THat_eeprom_ctlr::ParseCustom(uint16_t count, uint32_t dlen, uint32_t& pos) {
  const TEpromBuffer& image = *FBuffer;
  TheaCustom custom;
  custom.type = atCustom;
  custom.count = count;
  custom.dlen = dlen;
  custom.position = pos;
  custom.data.assign(image.begin() + pos, image.begin() + pos + (dlen - 2));
  pos += dlen - 2;
  custom.crc16 = GetU16(image, pos);
  pos += 2;
  FAtoms.customs.push_back(std::move(custom));
}
