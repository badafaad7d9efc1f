// A chip whose pages are smaller than the page writes it was sent wraps each
// write inside its own page: the start of that page ends up holding the end of
// the write. Read back, the pattern names the page size the chip has.
#pragma once

#include <cstdint>
#include <optional>

// The smaller page size (128, 64, 32, 16 or 8 bytes) that explains what back holds where it
// differs from expected, written in pages of pageBytes from address 0: every
// page that differs starts with the last bytes meant for it. Nothing when no
// smaller size explains it.
std::optional<uint32_t> WrappedPageBytes(const uint8_t* expected, const uint8_t* back, uint32_t length,
                                         uint32_t pageBytes);
