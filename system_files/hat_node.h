// What the firmware published of the HAT it read at boot: the strings and the
// custom atoms in /proc/device-tree/hat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system_root.h"

constexpr const char* HatNodePath = "/proc/device-tree/hat";

struct THatNode {
  // As the firmware wrote them, without the terminating NUL: the UUID in lower
  // case, the product's id and version as 0x%04x.
  std::string vendor, product, uuid, productId, productVer;
  // custom_0, custom_1, …: each atom's bytes, with any NUL the firmware added.
  std::vector<std::vector<uint8_t>> customs;
};

// Nothing when there is no node: the firmware read no board at boot.
std::optional<THatNode> ReadHatNode(const TSystemRoot& root);
