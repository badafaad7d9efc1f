// What decoding an image file found besides the bytes it stored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TDecodeOutcome {
  std::vector<std::string> warnings;
  size_t dataBytes = 0;     // data bytes the file names, stored or not: 0 means nothing to load
  size_t droppedBytes = 0;  // of them, the ones beyond the image
  size_t dataEnd = 0;       // one past the highest address the file gives a byte for
};
