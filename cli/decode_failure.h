// Why decode ends with status 1, so that a script can trust the status.
#pragma once

#include <string>

#include "atom_decoder.h"
#include "image_file_tasks.h"

// A sentence naming the first of: a file with no data, no HAT header, a file
// that ends before the length its header gives, the problems the Pi would trip
// over; empty when there is none. file: the load of a file, nullptr for the chip.
std::string DecodeFailure(const TDecodedImage& decoded, const TLoadOutcome* file);
