// What "Validate" would throw away: it builds from the Vendor and GPIO pages alone.
#pragma once

#include <string>

#include "atom_decoder.h"
#include "image_builder.h"

// The question to ask before replacing the decoded image with one built from
// next, or empty when nothing is lost. A device tree, power supply or GPIO map
// that next carries too is not counted, nor an all-zero GPIO map.
std::string ValidateDropQuestion(const TDecodedImage& decoded, const TImageContent& next);
