/*
 * Copies between an image and the bytes of a raw file, one to one and without any header; loading
 * never resizes the image.
 */
#include "raw_image.h"

#include <algorithm>

#include "dropped_data.h"

std::string RawFileBytes(const TEpromBuffer& image) { return std::string(image.begin(), image.end()); }

TDecodeOutcome DecodeRawBytes(std::string_view bytes, TEpromBuffer& image) {
  if (bytes.empty()) return {{"The file is empty: nothing was loaded."}, 0, 0};
  // A 5000-byte file loaded into a 4096-byte image copies 4096 bytes and reports 904 dropped, the
  // last one from address 4999.
  const size_t fits = std::min(bytes.size(), image.size());
  std::copy_n(bytes.begin(), fits, image.begin());
  TDecodeOutcome outcome{{}, bytes.size(), bytes.size() - fits, bytes.size()};
  if (outcome.droppedBytes > 0)
    outcome.warnings.push_back(DroppedDataWarning(static_cast<uint32_t>(image.size()),
                                                  static_cast<uint32_t>(bytes.size() - 1), image.size()));
  return outcome;
}
