// How each 24Cxx part is addressed on the bus. From the 24C32 up the chip takes
// two word-address bytes, high first, at its own chip address. The 24C16 takes
// one: address bits 8 to 10 go into the chip address, so it answers at eight
// addresses, 0x50 to 0x57, one per 256-byte block. The 24CM01 carries its
// address bit 16 the same way: two addresses, one per 64 KiB block.
#pragma once

#include <array>
#include <cstdint>

#include "part_sizes.h"

// The lowest chip address a HAT EEPROM answers at; a block-addressed part's
// blocks count up from its base.
constexpr int BlockAddressedBase = 0x50;

struct TWireAddress {
  int chipAddress;                  // 7-bit I2C address to send to
  std::array<uint8_t, 2> wordBytes;  // the word address, high byte first
  uint32_t wordByteCount;           // 1 or 2
};

// The chip addresses a part answers at, and the bytes each reaches.
struct TAddressBlocks {
  int count;
  uint32_t bytes;
};
TAddressBlocks AddressBlocks(TEpromCapacity part);

// Where byte address of the part goes on the bus, with the chip at baseAddress.
TWireAddress WireAddress(TEpromCapacity part, int baseAddress, uint32_t address);

// Whether the part can be reached with its chip address at baseAddress: its
// block bits must be free, so a 24C16 needs 0x50 and a 24CM01 an even address.
bool BaseAddressFits(TEpromCapacity part, int baseAddress);

// The largest page any part takes.
constexpr uint32_t MaxPageBytes = 256;
// The bytes one page write carries: the part's page by its datasheet, unless
// size asks for another.
uint32_t PageBytes(TEpromCapacity part, TPageSize size);
// The largest page a part of this name is sold with: a larger page write would
// wrap inside its pages.
uint32_t LargestPageBytes(TEpromCapacity part);
