#include "image_content.h"

#include <algorithm>
#include <cstring>

#include "le_bytes.h"

uint32_t ImageContentBytes(const TEpromBuffer& image) {
  const auto size = static_cast<uint32_t>(image.size());
  constexpr uint32_t EeplenAt = 8;
  if (size < HeaderBytes || std::memcmp(image.data(), HatSignature, 4) != 0) return size;
  const uint32_t eeplen = GetU32(image, EeplenAt);
  return eeplen >= HeaderBytes && eeplen <= size ? eeplen : size;
}
