// A chip smaller than the part chosen still answers every address the larger
// part has, but its address counter wraps at its own size: read whole, its
// contents repeat with that period.
#pragma once

#include <cstdint>
#include <optional>

#include "part_sizes.h"

// The smallest part whose size the bytes repeat with (a part smaller than
// length), or nothing when they do not repeat or are one byte value throughout.
std::optional<TEpromCapacity> WrappedCapacity(const uint8_t* bytes, uint32_t length);
