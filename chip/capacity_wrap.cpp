/*
 * Finds the size at which a chip's contents repeat, trying the part sizes in table order.
 */
#include "capacity_wrap.h"

#include <algorithm>
#include <cstring>

std::optional<TEpromCapacity> WrappedCapacity(const uint8_t* bytes, uint32_t length) {
  // A blank chip of one value would match at every period, so it gives no answer.
  if (length == 0 || std::all_of(bytes, bytes + length, [&](uint8_t b) { return b == bytes[0]; })) return std::nullopt;
  for (size_t part = 0; part < CapacityBytes.size(); ++part) {
    const uint32_t period = CapacityBytes[part];
    if (period >= length) break;
    // Each byte equals the one a period further on.
    if (std::memcmp(bytes, bytes + period, length - period) == 0) return static_cast<TEpromCapacity>(part);
  }
  return std::nullopt;
}
