// Little-endian access to image bytes.
#pragma once

#include <cstdint>
#include <vector>

// Reads and appends 16-bit and 32-bit numbers lowest byte first, whatever the host's byte order:
// bytes 34 12 read as 0x1234. The readers do no range check, so the caller must keep the whole
// number inside the vector.
inline uint16_t GetU16(const std::vector<uint8_t>& b, uint32_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Each byte is widened before its shift, so a top byte of 0x80 or more does not reach an int's
// sign bit.
inline uint32_t GetU32(const std::vector<uint8_t>& b, uint32_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}
