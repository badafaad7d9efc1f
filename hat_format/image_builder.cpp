#include "image_builder.h"

#include <algorithm>

#include "atom_bytes.h"
#include "crc16.h"
#include "le_bytes.h"
#include "utf8_prefix.h"

namespace {
uint16_t CrcOf(const std::vector<uint8_t>& bytes) { return CRC16(bytes.data(), static_cast<uint32_t>(bytes.size())); }

void AppendWithCrc(std::vector<uint8_t>& out, std::vector<uint8_t> atom, uint16_t crc) {
  PutU16(atom, crc);
  out.insert(out.end(), atom.begin(), atom.end());
}
}  // namespace

TAtoms NewAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver,
                const TGUID& uuid) {
  TAtoms atoms;
  TheHeader& header = atoms.header;
  header.signature = {'R', '-', 'P', 'i'};
  header.version = 1;
  header.reserved = 0;
  header.numatoms = 2;

  TheaVendor& vendor = atoms.vendor;
  vendor.type = atVendor;
  vendor.count = 0;
  vendor.uuid = uuid;
  vendor.pid = pid;
  vendor.pver = pver;
  // Cut, never wrapped: a length taken modulo 256 would keep a stray tail of the text.
  vendor.vstr = Utf8Prefix(vendorText, MaxAtomTextBytes);
  vendor.pstr = Utf8Prefix(productText, MaxAtomTextBytes);
  vendor.vslen = static_cast<uint8_t>(vendor.vstr.size());
  vendor.pslen = static_cast<uint8_t>(vendor.pstr.size());
  vendor.dlen = VendorFixedBytes + vendor.vslen + vendor.pslen;
  vendor.crc16 = CrcOf(VendorBytesOf(vendor));

  TheaGPIO& gpio = atoms.gpio;
  gpio.type = atGPIO;
  gpio.count = 1;
  gpio.dlen = GpioDataBytes;
  gpio.crc16 = CrcOf(GpioBytesOf(gpio));

  atoms.dt.type = 0;
  header.eeplen = HeaderBytes + AtomHeaderBytes + vendor.dlen + GpioAtomBytes;
  return atoms;
}

void LayOutImage(const TAtoms& atoms, TEpromBuffer& image) {
  std::vector<uint8_t> content;
  if (atoms.header.numatoms != 0) {
    content = HeaderBytesOf(atoms.header);
    if (atoms.vendor.type == atVendor) AppendWithCrc(content, VendorBytesOf(atoms.vendor), atoms.vendor.crc16);
    if (atoms.gpio.type == atGPIO) AppendWithCrc(content, GpioBytesOf(atoms.gpio), atoms.gpio.crc16);
  }
  // At most 12 + 542 + 40 bytes, well inside the smallest image of 2048.
  std::copy(content.begin(), content.end(), image.begin());
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(content.size()), image.end(), 0xFF);
}
