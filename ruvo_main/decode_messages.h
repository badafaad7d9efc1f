// What the window says about a decoded image beyond its pages: after a load or a
// decode, and in the flash confirmation.
#pragma once

#include <optional>
#include <string>

#include "atom_decoder.h"
#include "dialogs.h"

// Nothing for a HAT image without problems; a chip without a header said in words;
// otherwise one box listing every problem. lastError is the decode's own message.
std::optional<TMessage> DecodeReport(const TDecodedImage& decoded, const std::string& lastError);

// The flash confirmation: change (what the flash will write), then what the
// image about to be written breaks.
TMessage FlashConfirmation(const TDecodedImage& image, const std::string& change);

// Asked before Remove takes a custom atom out of the image: "Remove custom atom 3
// (5 bytes of data)?", Cancel the default.
TMessage RemoveCustomQuestion(const TheaCustom& custom);
