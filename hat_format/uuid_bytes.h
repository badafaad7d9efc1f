// A UUID's 16 bytes in the orders they are found in: canonical (the text's
// order), GUID layout (classic images) and reversed (platform images).
#pragma once

#include <array>
#include <cstdint>

#include "hat_types.h"
#include "image_layout.h"

using TUuidBytes = std::array<uint8_t, 16>;

// The bytes in the order the canonical text writes them.
TUuidBytes CanonicalBytes(const TGUID& uuid);
TGUID GuidFromCanonical(const TUuidBytes& bytes);

// GUID layout: the first three groups little-endian, the last eight bytes in order.
TUuidBytes GuidLayoutBytes(const TGUID& uuid);
TGUID GuidFromGuidLayout(const TUuidBytes& bytes);

// Platform order is the canonical order reversed; reversing twice gives the bytes back.
TUuidBytes ReversedBytes(TUuidBytes bytes);

// The 16 bytes an image of the family stores for the UUID, and back.
TUuidBytes StoredUuidBytes(const TGUID& uuid, TLayoutFamily family);
TGUID UuidFromStored(const TUuidBytes& stored, TLayoutFamily family);

// 16 random bytes as an RFC 4122 random UUID: version 4, variant 10xx.
TGUID RandomUuid(const TUuidBytes& bytes);
