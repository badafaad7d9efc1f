/*
 * Computes two CRC-16 variants without lookup tables; a count of zero returns the starting value,
 * 0xFFFF or 0.
 */
#include "crc16.h"

uint16_t CRC16(const uint8_t* data, uint32_t count) {
  uint16_t crc = 0xFFFF;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t x = ((crc >> 8) ^ data[i]) & 0xFF;
    x ^= x >> 4;
    // The shifts are done in int, so the cast drops what they push above bit 15.
    crc = static_cast<uint16_t>((crc << 8) ^ (x << 12) ^ (x << 5) ^ x);
  }
  return crc;
}

uint16_t Crc16Arc(const uint8_t* data, uint32_t count) {
  // Polynomial 0x8005 reflected, least significant bit first, from 0.
  uint16_t crc = 0;
  for (uint32_t i = 0; i < count; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}
