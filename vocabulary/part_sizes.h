// The 24Cxx parts the tool knows: how many bytes each holds and how many one
// page write may carry.
#pragma once

#include <array>
#include <cstdint>

// ec1024: the 24CM01 (24C1024), 128 KiB.
enum TEpromCapacity { ec16, ec32, ec64, ec128, ec256, ec512, ec1024 };

constexpr std::array<uint32_t, 7> CapacityBytes = {0x0800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000};

// How many bytes one page write may carry: the part's own page, or another size
// a part of that name is sold with (fewer for the odd part that takes less than
// its datasheet says; a 24CM01 may have 256).
enum TPageSize { psAutomatic, ps8, ps16, ps32, ps64, ps128, ps256 };
