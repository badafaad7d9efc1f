#include "chip_addressing.h"

namespace {
bool BlockAddressed(TEpromCapacity part) { return part == ec16; }
}  // namespace

TWireAddress WireAddress(TEpromCapacity part, int baseAddress, uint32_t address) {
  if (BlockAddressed(part)) {
    const int block = static_cast<int>((address / AddressBlockBytes) & 0x07);
    return {baseAddress + block, {static_cast<uint8_t>(address & 0xFF), 0}, 1};
  }
  return {baseAddress, {static_cast<uint8_t>((address >> 8) & 0xFF), static_cast<uint8_t>(address & 0xFF)}, 2};
}

bool BaseAddressFits(TEpromCapacity part, int baseAddress) {
  return !BlockAddressed(part) || baseAddress == BlockAddressedBase;
}
