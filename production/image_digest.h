// What the registry keeps of the image a board was given.
#pragma once

#include <string>

#include "hat_types.h"

// SHA-256, lower-case hex, of the image's bytes up to the length its header
// gives (the whole image when it has no header, or one longer than itself).
std::string ImageSha256(const TEpromBuffer& image);
