/*
 * Swaps the UUID in an already built image without rebuilding it. The image is decoded first, to
 * find its first vendor atom and to learn the family it was written in; that one family then
 * decides both the stored byte order and the checksum. Apart from the UUID's bytes and the two CRC
 * bytes behind the atom's data, the copy equals the input.
 */
#include "image_uuid.h"

#include <algorithm>

#include "atom_decoder.h"
#include "number_text.h"
#include "uuid_bytes.h"

TUuidChange ReplaceImageUuid(const TEpromBuffer& image, const TGUID& uuid, TLayoutFamily fallback) {
  const TDecodedImage decoded = DecodeImage(image, fallback);
  TUuidChange change;
  change.layout = decoded.layout;
  const auto vendor = std::find_if(decoded.entries.begin(), decoded.entries.end(),
                                   [](const TAtomEntry& e) { return e.type == atVendor; });
  if (vendor == decoded.entries.end()) {
    change.failure = FailureOf(TFailureKind::FormatError, "The image holds no vendor atom to carry a UUID.");
    return change;
  }
  const TUuidBytes stored = StoredUuidBytes(uuid, decoded.layout);
  if (vendor->dataBytes < stored.size()) {
    change.failure = FailureOf(TFailureKind::FormatError, "The vendor atom at " + AddressText(vendor->offset) +
                                                              " holds " +
                                                     std::to_string(vendor->dataBytes) +
                                                     " data bytes, too few for a UUID.");
    return change;
  }
  // Copied only after both checks, so a failed change still has an empty image.
  change.image = image;
  std::copy(stored.begin(), stored.end(), change.image.begin() + vendor->dataOffset);
  // The decoder only lists atoms wholly inside the image, CRC included.
  const uint32_t covered = AtomHeaderBytes + vendor->dataBytes;
  // Has to follow the copy above, since the checksum covers the new UUID bytes; it is then stored
  // low byte first.
  const uint16_t crc = AtomCrc(decoded.layout, change.image.data() + vendor->offset, covered);
  change.image[vendor->offset + covered] = static_cast<uint8_t>(crc & 0xFF);
  change.image[vendor->offset + covered + 1] = static_cast<uint8_t>(crc >> 8);
  return change;
}
