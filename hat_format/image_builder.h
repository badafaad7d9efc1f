// Making new HAT content: the atoms of a new image, and the image laid out from atoms.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "gpio_map.h"
#include "hat_types.h"
#include "image_layout.h"

// Header, vendor atom (with the given UUID) and, in the layouts that carry one,
// an all-zero GPIO atom, with lengths and the layout's CRCs. Texts longer than a
// length byte can say are cut at a character boundary.
TAtoms NewAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver,
                const TGUID& uuid, TImageLayout layout = ilClassic);

// Lays header, vendor and GPIO atoms into image from address 0 (nothing when the
// header counts no atoms), the UUID in the family's order, and fills the rest
// with 0xFF. The image keeps its size.
void LayOutImage(const TAtoms& atoms, TLayoutFamily family, TEpromBuffer& image);

// Everything a new image holds.
struct TImageContent {
  TImageLayout layout = ilHat;
  std::string vendor, product;  // at most 255 bytes each
  uint16_t pid = 0, pver = 0;
  TGUID uuid;
  // Layouts with a GPIO map get an all-zero one when none is given; HAT+ takes none.
  std::optional<TGpioSettings> gpio;
  std::optional<TGpioBank1Settings> gpioBank1;  // only beside a bank-0 map
  // A compiled overlay (d0 0d fe ed ...) or an overlay's name; empty for none.
  // A HAT+ takes only a name, the classic layout only a compiled overlay.
  std::vector<uint8_t> deviceTree;
  std::vector<std::vector<uint8_t>> customs;  // each non-empty
  uint32_t currentSupply = 0;                 // mA; HAT+ only, no atom when 0
  // A power-supply atom even at 0 mA, as the settings text makes one where a
  // current above 0 was given first.
  bool supplyAtomAtZero = false;
  bool HasPowerAtom() const { return currentSupply != 0 || supplyAtomAtZero; }
};

struct TBuiltImage {
  std::vector<uint8_t> bytes;  // header and atoms, eeplen bytes
  TFailure failure;            // FormatError: why nothing was built
};

// The image of content in its layout: vendor, GPIO map, device tree, custom atoms,
// GPIO bank 1, power supply, in that order. Fails when content breaks a rule of the format or does not fit
// in capacity bytes.
TBuiltImage BuildImage(const TImageContent& content, uint32_t capacity);
