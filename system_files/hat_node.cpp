/*
 * Copies the HAT's device tree node into a THatNode; a property that cannot be read becomes an
 * empty string, and only a missing node gives nothing.
 */
#include "hat_node.h"

namespace {
std::string Property(const TSystemRoot& root, const char* name) {
  const std::string text = root.Read(std::string(HatNodePath) + "/" + name).value_or("");
  return text.substr(0, text.find('\0'));
}
}  // namespace

std::optional<THatNode> ReadHatNode(const TSystemRoot& root) {
  if (!root.Exists(HatNodePath)) return std::nullopt;
  THatNode node;
  node.vendor = Property(root, "vendor");
  node.product = Property(root, "product");
  node.uuid = Property(root, "uuid");
  node.productId = Property(root, "product_id");
  node.productVer = Property(root, "product_ver");
  // The firmware numbers them from 0 without a gap.
  for (size_t index = 0;; ++index) {
    const std::optional<std::string> bytes = root.Read(std::string(HatNodePath) + "/custom_" + std::to_string(index));
    // The first number that cannot be read ends the list, so customs[n] holds the bytes of
    // custom_n.
    if (!bytes) break;
    node.customs.emplace_back(bytes->begin(), bytes->end());
  }
  return node;
}
