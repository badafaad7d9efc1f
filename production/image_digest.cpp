/*
 * Hashes only the image's content, leaving out bytes after it.
 */
#include "image_digest.h"

#include "glib_digest.h"
#include "image_content.h"

std::string ImageSha256(const TEpromBuffer& image) {
  return DigestHex(G_CHECKSUM_SHA256, image.data(), ImageContentBytes(image));
}
