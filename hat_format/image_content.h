// How much of an image is the image's own: what a flash or verify of the
// content range covers.
#pragma once

#include <cstdint>

#include "hat_types.h"

// The header's eeplen, when the image starts with a HAT header whose eeplen
// lies within the image; every byte of the image otherwise.
uint32_t ImageContentBytes(const TEpromBuffer& image);
