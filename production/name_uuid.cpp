/*
 * Hashes the namespace's canonical bytes followed by the name with SHA-1 and keeps the first 16 of
 * its 20 bytes.
 */
#include "name_uuid.h"

#include <algorithm>

#include "glib_digest.h"
#include "uuid_bytes.h"

TGUID NameUuid(const TGUID& nameSpace, const std::string& name) {
  const TUuidBytes space = CanonicalBytes(nameSpace);
  std::vector<uint8_t> input(space.begin(), space.end());
  input.insert(input.end(), name.begin(), name.end());
  const std::vector<uint8_t> digest = DigestBytes(G_CHECKSUM_SHA1, input.data(), input.size());
  TUuidBytes bytes{};
  std::copy(digest.begin(), digest.begin() + bytes.size(), bytes.begin());
  // The version goes in the high four bits, so E7 becomes 57.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x50);
  // The variant sets the top two bits to 10, so FF becomes BF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return GuidFromCanonical(bytes);
}
