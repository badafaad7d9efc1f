// The platform's HAT map (overlays/hat_map.dtb in the boot partition): boards
// the firmware gives an overlay of its choosing, found by UUID or by vendor and
// product, in place of the one their EEPROM names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system_root.h"

struct THatMapEntry {
  std::string node;                             // its name in the map
  std::optional<std::array<uint8_t, 16>> uuid;  // in the order of the UUID as the Pi shows it
  std::string vendor, product;                  // matched when both are given
  std::string overlay;                          // the overlay, any parameters after a comma
};

struct THatMap {
  std::string path;  // as the system names it
  std::vector<THatMapEntry> entries;
  std::string problem;  // why it could not be read, "cannot be read"; then no entries
};

// The map, or nothing when the boot partition has none.
std::optional<THatMap> ReadHatMap(const TSystemRoot& root, const std::string& bootPartition);

// The entry for a board: the one with its UUID, else the one with its vendor and
// product; nullptr when the map gives it none.
const THatMapEntry* MappedEntry(const THatMap& map, const std::array<uint8_t, 16>& uuid, const std::string& vendor,
                                const std::string& product);

// The overlay's name without its parameters: "my-hat" of "my-hat,speed=4".
std::string OverlayBaseName(const std::string& overlay);
