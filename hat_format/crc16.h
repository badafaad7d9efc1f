// CRC-16/CCITT-FALSE, the checksum of HAT atoms.
#pragma once

#include <cstdint>

uint16_t CRC16(const uint8_t* data, uint32_t count);
