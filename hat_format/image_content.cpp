/*
 * Tests the size before memcmp and ReadHeader look at the buffer, so a short image is not read
 * past its end.
 */
#include "image_content.h"

#include <cstring>

#include "atom_bytes.h"

uint32_t ImageContentBytes(const TEpromBuffer& image) {
  const auto size = static_cast<uint32_t>(image.size());
  if (size < HeaderBytes || std::memcmp(image.data(), HatSignature, 4) != 0) return size;
  const uint32_t eeplen = ReadHeader(image).eeplen;
  return eeplen >= HeaderBytes && eeplen <= size ? eeplen : size;
}
