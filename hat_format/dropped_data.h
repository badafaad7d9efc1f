// The warning a file load gives for data it had no room for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Names the dropped addresses first..last, the image size with its part name, and
// the smallest part that would hold the file.
std::string DroppedDataWarning(uint32_t first, uint32_t last, size_t imageBytes);
