// Renders a byte range of an image into a memo, row by row, keeping the window responsive.
#pragma once

#include <cstdint>
#include <memory>

#include "hat_types.h"
#include "memo.h"

// Clears the memo and appends the rows of image[from..to] (both included) in
// address order, one line each, no line feed after the last. Pending window
// events run while the rows go in; a dump started meanwhile into the same memo
// supersedes this one, which then stops.
void DumpImage(TMemo& memo, std::shared_ptr<const TEpromBuffer> image, uint32_t from, uint32_t to);
