// What "Validate" would throw away: it builds from the Vendor page alone.
#pragma once

#include <string>

#include "atom_decoder.h"

// The question to ask before replacing the decoded image, or empty when the new
// image loses nothing of it. An all-zero GPIO map is rebuilt the same and so is
// not counted.
std::string ValidateDropQuestion(const TDecodedImage& decoded);
