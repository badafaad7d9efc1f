// A board's own custom atom put into an image that is otherwise kept whole:
// appended after the image's custom atoms, or in place of one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hat_types.h"
#include "image_layout.h"

// The image with the board's own atom in it.
struct TPlacedAtom {
  TEpromBuffer image;      // the edited image, as large as the one given; empty on failure
  TLayoutFamily layout{};  // the layout its CRCs are in
  std::string failure;     // empty, or why the image cannot take the atom
};

// customIndex: which custom atom to replace, numbered from 0 as on the "Custom [N]"
// pages; without it the atom goes after the last custom atom (before a bank-1
// GPIO map, which stays last). The atoms after it move, get their counts and
// CRCs anew in the image's layout, and the header counts and lengths them.
TPlacedAtom PlaceCustomAtom(const TEpromBuffer& image, const std::vector<uint8_t>& data,
                           std::optional<uint16_t> customIndex, TLayoutFamily fallback = TLayoutFamily::Classic);
