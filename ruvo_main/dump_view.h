// Renders a byte range of an image into a memo, row by row, keeping the window responsive.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "hat_types.h"
#include "memo.h"

// Rows go into the memo in batches, pending events run between them: inserting
// and laying out one row at a time costs about twice a single insert, while
// events must still run at least every 20 ms.
constexpr std::chrono::milliseconds DumpEventInterval{8};

// Clears the memo and appends the rows of image[from..to] (both included) in
// address order, one line each, no line feed after the last. Pending window
// events run at least every eventInterval (after every row for zero); a dump
// started meanwhile into the same memo supersedes this one, which then stops.
void DumpImage(TMemo& memo, std::shared_ptr<const TEpromBuffer> image, uint32_t from, uint32_t to,
               std::chrono::milliseconds eventInterval = DumpEventInterval);
