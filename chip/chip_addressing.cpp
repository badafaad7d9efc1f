/*
 * Works out, by arithmetic and tables alone, which chip address and word-address bytes reach a
 * byte of a part, whether a base address leaves its block bits free, and how large its page writes
 * are.
 */
#include "chip_addressing.h"

#include <iterator>

TAddressBlocks AddressBlocks(TEpromCapacity part) {
  if (part == ec16) return {8, 256};
  if (part == ec1024) return {2, 0x10000};
  return {1, CapacityBytes[part]};
}

TWireAddress WireAddress(TEpromCapacity part, int baseAddress, uint32_t address) {
  const TAddressBlocks blocks = AddressBlocks(part);
  // A 24C16 at 0x50, address 0x3A5: block 3, so chip address 0x53 and word byte 0xA5.
  const int chipAddress = baseAddress + static_cast<int>((address / blocks.bytes) % blocks.count);
  if (part == ec16) return {chipAddress, {static_cast<uint8_t>(address & 0xFF), 0}, 1};
  return {chipAddress, {static_cast<uint8_t>((address >> 8) & 0xFF), static_cast<uint8_t>(address & 0xFF)}, 2};
}

bool BaseAddressFits(TEpromCapacity part, int baseAddress) {
  const int count = AddressBlocks(part).count;
  return (baseAddress - BlockAddressedBase) % count == 0;
}

uint32_t PageBytes(TEpromCapacity part, TPageSize size) {
  static const uint32_t chosenPages[] = {0, 8, 16, 32, 64, 128, 256};
  if (size != psAutomatic) return chosenPages[size];
  // The 24CM01 is sold with 128- and 256-byte pages: the smaller fits both.
  static const uint32_t partPages[] = {16, 32, 32, 64, 64, 128, 128};
  // This catches a missing entry, not a misplaced one: the order must follow TEpromCapacity.
  static_assert(std::size(partPages) == CapacityBytes.size());
  return partPages[part];
}

uint32_t LargestPageBytes(TEpromCapacity part) {
  return part == ec1024 ? MaxPageBytes : PageBytes(part, psAutomatic);
}
