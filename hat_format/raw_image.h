// A whole image as a raw binary file, and such a file back to image bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hat_types.h"

// Every image byte, in address order, nothing else.
std::string RawFileBytes(const TEpromBuffer& image);

// Puts bytes at address 0 of image; the rest of the image keeps its bytes, bytes
// beyond it are dropped. Returns the warnings: data dropped, or nothing to load.
std::vector<std::string> DecodeRawBytes(std::string_view bytes, TEpromBuffer& image);
