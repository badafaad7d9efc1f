// The platform's HAT map as a device tree blob, written with libfdt for tests.
#pragma once

#include <string>
#include <vector>

struct THatMapNode {
  std::string name;
  std::vector<unsigned char> uuid;  // 16 bytes, or none
  std::string vendor, product, overlay;
};

// A root node holding one child node per board.
std::string HatMapBlob(const std::vector<THatMapNode>& nodes);
