// The two checksums found on HAT atoms.
#pragma once

#include <cstdint>

// CRC-16/CCITT-FALSE: the classic layout's atom checksum.
uint16_t CRC16(const uint8_t* data, uint32_t count);
// CRC-16/ARC: the checksum the platform's firmware and tools use.
uint16_t Crc16Arc(const uint8_t* data, uint32_t count);
