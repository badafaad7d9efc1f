// Changes to an existing image in place: custom atoms replaced, added or
// removed, vendor fields and the UUID set, the overlay named, the power supply
// and the GPIO map set. Every other atom keeps its bytes, the image its header
// version and CRC form.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "failure.h"
#include "gpio_map.h"
#include "hat_types.h"
#include "image_layout.h"

struct TImageEdit {
  // Custom atoms are numbered as on the "Custom [n]" pages, from 0, in the image as it was.
  std::vector<std::pair<size_t, std::vector<uint8_t>>> setCustoms;
  std::vector<size_t> removeCustoms;
  std::vector<std::vector<uint8_t>> addCustoms;  // after the last custom atom
  std::optional<std::string> vendor, product;    // at most 255 bytes each
  std::optional<uint16_t> pid, pver;
  std::optional<TGUID> uuid;
  // The device-tree atom names this overlay (HAT and HAT+): made, or its data replaced.
  std::optional<std::string> overlayName;
  // HAT+ only: the power-supply atom's current in mA, made or replaced; 0 removes it.
  std::optional<uint32_t> currentSupply;
  // Layouts with a GPIO map only: the GPIO atoms as they are, changed; made when missing.
  TGpioMapChange gpio;
};

struct TEditedImage {
  TEpromBuffer image;   // as large as the one edited, 0xFF after the atoms; empty on failure
  TFailure failure;     // FormatError: why nothing was changed
};

// fallback: the layout when no atom's CRC tells.
TEditedImage EditImage(const TEpromBuffer& image, const TImageEdit& edit,
                       TLayoutFamily fallback = TLayoutFamily::Platform);
