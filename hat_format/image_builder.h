// Making new HAT content: the atoms of a new image, and the image laid out from atoms.
#pragma once

#include <string>

#include "hat_types.h"

// Header, vendor atom (with the given UUID) and an all-zero GPIO atom, with
// lengths and CRCs. Texts longer than a length byte can say are cut at a
// character boundary.
TAtoms NewAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver,
                const TGUID& uuid);

// Lays header, vendor and GPIO atoms into image from address 0 (nothing when the
// header counts no atoms) and fills the rest with 0xFF. The image keeps its size,
// which must hold the content.
void LayOutImage(const TAtoms& atoms, TEpromBuffer& image);
