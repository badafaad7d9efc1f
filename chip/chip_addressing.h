// How each 24Cxx part is addressed on the bus. From the 24C32 up the chip takes
// two word-address bytes, high first, at its own chip address. The 24C16 takes
// one: address bits 8 to 10 go into the chip address, so it answers at eight
// addresses, 0x50 to 0x57, one per 256-byte block.
#pragma once

#include <array>
#include <cstdint>

#include "hat_types.h"

// The first of the eight chip addresses a 24C16 answers at.
constexpr int BlockAddressedBase = 0x50;
// Bytes one chip address reaches on a 24C16; reads and page writes stay inside one.
constexpr uint32_t AddressBlockBytes = 256;

struct TWireAddress {
  int chipAddress;                  // 7-bit I2C address to send to
  std::array<uint8_t, 2> wordBytes;  // the word address, high byte first
  uint32_t wordByteCount;           // 1 or 2
};

// Where byte address of the part goes on the bus, with the chip at baseAddress.
TWireAddress WireAddress(TEpromCapacity part, int baseAddress, uint32_t address);

// Whether the part can be reached with its chip address at baseAddress: a 24C16
// takes all of 0x50 to 0x57 and so needs 0x50.
bool BaseAddressFits(TEpromCapacity part, int baseAddress);
