// A whole image as a raw binary file, and such a file back to image bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hat_types.h"
#include "decode_outcome.h"

// Every image byte, in address order, nothing else.
std::string RawFileBytes(const TEpromBuffer& image);

// Puts bytes at address 0 of image; the rest of the image keeps its bytes, bytes
// beyond it are dropped. The warnings say: data dropped, or nothing to load.
TDecodeOutcome DecodeRawBytes(std::string_view bytes, TEpromBuffer& image);
