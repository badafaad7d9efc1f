#include "capacity_wrap.h"

#include <algorithm>
#include <cstring>

std::optional<TEpromCapacity> WrappedCapacity(const uint8_t* bytes, uint32_t length) {
  if (length == 0 || std::all_of(bytes, bytes + length, [&](uint8_t b) { return b == bytes[0]; })) return std::nullopt;
  for (TEpromCapacity part : {ec16, ec32, ec64, ec128, ec256}) {
    const uint32_t period = CapacityBytes[part];
    if (period >= length) break;
    // Each byte equals the one a period further on.
    if (std::memcmp(bytes, bytes + period, length - period) == 0) return part;
  }
  return std::nullopt;
}
