#include "image_digest.h"

#include <algorithm>
#include <cstring>

#include "atom_bytes.h"
#include "glib_digest.h"

std::string ImageSha256(const TEpromBuffer& image) {
  size_t length = image.size();
  if (image.size() >= HeaderBytes && std::memcmp(image.data(), HatSignature, 4) == 0)
    length = std::min<size_t>(length, ReadHeader(image).eeplen);
  return DigestHex(G_CHECKSUM_SHA256, image.data(), length);
}
