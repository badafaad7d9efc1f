#include "atom_decoder.h"

#include <algorithm>

#include "atom_bytes.h"
#include "le_bytes.h"
#include "number_text.h"

namespace {
struct TTruncated {
  std::string what;
};

// Throws unless [pos, pos + count) lies inside the image; no wrap-around.
void RequireInside(const TEpromBuffer& image, uint64_t pos, uint64_t count, const std::string& what) {
  if (pos + count > image.size())
    throw TTruncated{what + " at offset " + AddressText(static_cast<uint32_t>(pos)) + " (" + std::to_string(count) +
                     " bytes) runs past the image end (" + std::to_string(image.size()) +
                     " bytes): the atom list is truncated or inconsistent."};
}

std::string AtomName(uint16_t index, uint16_t type) {
  return "Atom " + std::to_string(index) + " (type " + std::to_string(type) + ")";
}

void DecodeList(const TEpromBuffer& image, TAtoms& atoms) {
  RequireInside(image, 0, HeaderBytes, "The header");
  TheHeader& header = atoms.header;
  const TheHeader read = ReadHeader(image);
  header.signature = read.signature;
  const std::string signature(header.signature.data(),
                              std::find(header.signature.begin(), header.signature.end(), '\0'));
  if (signature != HatSignature) return;  // not a HAT image: nothing to decode, and no error
  header = read;

  uint32_t pos = HeaderBytes;
  for (uint16_t index = 0; index < header.numatoms; ++index) {
    RequireInside(image, pos, AtomHeaderBytes, "The header of atom " + std::to_string(index));
    const uint16_t type = GetU16(image, pos);
    const uint16_t count = GetU16(image, pos + 2);
    const uint32_t dlen = GetU32(image, pos + 4);
    pos += AtomHeaderBytes;
    switch (type) {
      case atVendor: {
        RequireInside(image, pos, VendorFixedBytes - 2, AtomName(index, type));
        const uint32_t bytes = VendorDataBytes(image, pos);
        RequireInside(image, pos, bytes, AtomName(index, type));
        atoms.vendor.type = atVendor;
        atoms.vendor.count = count;
        atoms.vendor.dlen = dlen;
        ReadVendorData(image, pos, atoms.vendor);
        pos += bytes;
        break;
      }
      case atGPIO:
        RequireInside(image, pos, GpioDataBytes, AtomName(index, type));
        atoms.gpio.type = atGPIO;
        atoms.gpio.count = count;
        atoms.gpio.dlen = dlen;
        ReadGpioData(image, pos, atoms.gpio);
        pos += GpioDataBytes;
        break;
      case atCustom: {
        if (dlen < 2)
          throw TTruncated{AtomName(index, type) + " at offset " + AddressText(pos - AtomHeaderBytes) +
                           " has a data length of " + std::to_string(dlen) +
                           ", too short for its CRC: the atom list is inconsistent."};
        RequireInside(image, pos, dlen, AtomName(index, type));
        TheaCustom custom;
        custom.type = atCustom;
        custom.count = count;
        custom.dlen = dlen;
        custom.position = pos;
        custom.data.assign(image.begin() + pos, image.begin() + pos + (dlen - 2));
        custom.crc16 = GetU16(image, pos + dlen - 2);
        atoms.customs.push_back(std::move(custom));
        pos += dlen;
        break;
      }
      default:
        RequireInside(image, pos, dlen, AtomName(index, type));
        pos += dlen;  // device tree and unknown atoms are stepped over
    }
  }
}
}  // namespace

TDecodeResult DecodeAtoms(const TEpromBuffer& image) {
  TDecodeResult result;
  try {
    DecodeList(image, result.atoms);
  } catch (const TTruncated& truncated) {
    result.failure = truncated.what;
  }
  return result;
}
