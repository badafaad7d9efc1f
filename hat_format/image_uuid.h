// Giving an existing image a new UUID, as each board of a production run needs.
#pragma once

#include "failure.h"
#include "hat_types.h"
#include "image_layout.h"

struct TUuidChange {
  TEpromBuffer image;       // the image with the new UUID; empty on failure
  TLayoutFamily layout{};   // the layout the UUID and the CRC were written in
  TFailure failure;         // FormatError: why the image cannot take a UUID
};

// image with the UUID of its vendor atom (the first) replaced by uuid, stored
// in the layout the image is decoded in (fallback when no atom's CRC tells), and
// that atom's CRC computed again in the same layout. Fails for an image without
// a vendor atom long enough to hold a UUID.
TUuidChange ReplaceImageUuid(const TEpromBuffer& image, const TGUID& uuid,
                             TLayoutFamily fallback = TLayoutFamily::Classic);
