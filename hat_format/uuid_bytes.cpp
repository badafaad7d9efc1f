/*
 * Moves UUIDs between TGUID fields and the byte orders that images store. CanonicalBytes and
 * GuidFromCanonical alone deal with the fields; the other orders are rearrangements of the
 * canonical array. StoredUuidBytes and UuidFromStored pick the order by layout family and must
 * stay each other's inverse.
 */
#include "uuid_bytes.h"

#include <algorithm>

TUuidBytes CanonicalBytes(const TGUID& uuid) {
  // Shifts make the result independent of the host's byte order: a D1 of 0x12345678 gives 12 34 56
  // 78 everywhere.
  return {static_cast<uint8_t>(uuid.D1 >> 24), static_cast<uint8_t>(uuid.D1 >> 16),
          static_cast<uint8_t>(uuid.D1 >> 8),  static_cast<uint8_t>(uuid.D1),
          static_cast<uint8_t>(uuid.D2 >> 8),  static_cast<uint8_t>(uuid.D2),
          static_cast<uint8_t>(uuid.D3 >> 8),  static_cast<uint8_t>(uuid.D3),
          uuid.D4[0], uuid.D4[1], uuid.D4[2], uuid.D4[3], uuid.D4[4], uuid.D4[5], uuid.D4[6], uuid.D4[7]};
}

TGUID GuidFromCanonical(const TUuidBytes& b) {
  TGUID uuid;
  uuid.D1 = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
  uuid.D2 = static_cast<uint16_t>(b[4] << 8 | b[5]);
  uuid.D3 = static_cast<uint16_t>(b[6] << 8 | b[7]);
  std::copy(b.begin() + 8, b.end(), uuid.D4.begin());
  return uuid;
}

namespace {
// Swaps between canonical order and GUID layout: the same swap both ways.
TUuidBytes SwapFirstGroups(TUuidBytes b) {
  // The groups are 4, 2 and 2 bytes long, so 12 34 56 78 becomes 78 56 34 12, while bytes 8 to 15
  // stay put.
  std::reverse(b.begin(), b.begin() + 4);
  std::reverse(b.begin() + 4, b.begin() + 6);
  std::reverse(b.begin() + 6, b.begin() + 8);
  return b;
}
}  // namespace

TUuidBytes GuidLayoutBytes(const TGUID& uuid) { return SwapFirstGroups(CanonicalBytes(uuid)); }

TGUID GuidFromGuidLayout(const TUuidBytes& bytes) { return GuidFromCanonical(SwapFirstGroups(bytes)); }

TUuidBytes ReversedBytes(TUuidBytes bytes) {
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

TUuidBytes StoredUuidBytes(const TGUID& uuid, TLayoutFamily family) {
  return family == TLayoutFamily::Platform ? ReversedBytes(CanonicalBytes(uuid)) : GuidLayoutBytes(uuid);
}

TGUID UuidFromStored(const TUuidBytes& stored, TLayoutFamily family) {
  return family == TLayoutFamily::Platform ? GuidFromCanonical(ReversedBytes(stored)) : GuidFromGuidLayout(stored);
}

TGUID RandomUuid(const TUuidBytes& bytes) {
  TUuidBytes canonical = bytes;
  // The indices hold for canonical order only, so the bits are set before conversion. Byte 6 keeps
  // its low four bits (0xAB becomes 0x4B) and byte 8 its low six (0xFF becomes 0xBF).
  canonical[6] = static_cast<uint8_t>((canonical[6] & 0x0F) | 0x40);
  canonical[8] = static_cast<uint8_t>((canonical[8] & 0x3F) | 0x80);
  return GuidFromCanonical(canonical);
}
