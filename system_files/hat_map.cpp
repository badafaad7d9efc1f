/*
 * Turns the HAT map's device tree blob into a list of entries and looks boards up in it. No file
 * gives no map, while an unreadable or malformed one gives a map with a problem and no entries.
 * MappedEntry returns a pointer into the map it was given, so that map has to outlive the result.
 */
#include "hat_map.h"

#include <libfdt.h>

#include <cstring>

namespace {
// A string property up to its NUL, or empty when the node has none.
std::string StringProperty(const void* fdt, int node, const char* name) {
  int length = 0;
  const char* value = static_cast<const char*>(fdt_getprop(fdt, node, name, &length));
  if (!value || length <= 0) return "";
  // The property may lack its NUL, so its length bounds the search for one.
  return std::string(value, strnlen(value, static_cast<size_t>(length)));
}
}  // namespace

std::optional<THatMap> ReadHatMap(const TSystemRoot& root, const std::string& bootPartition) {
  THatMap map;
  map.path = bootPartition + "/overlays/hat_map.dtb";
  const std::optional<std::string> bytes = root.Read(map.path);
  if (!bytes) {
    // A failed Read alone does not tell a missing file from an unreadable one.
    if (!root.Exists(map.path)) return std::nullopt;
    map.problem = "cannot be read";
    return map;
  }
  // libfdt reads the blob in place: an aligned copy of it, checked whole before any walk.
  std::vector<uint64_t> blob((bytes->size() + 7) / 8);
  // The buffer is rounded up to whole 8-byte words: 13 bytes take (13 + 7) / 8 = 2 words, the last
  // 3 bytes staying zero.
  std::memcpy(blob.data(), bytes->data(), bytes->size());
  const void* fdt = blob.data();
  if (const int error = fdt_check_full(fdt, bytes->size()); error != 0) {
    map.problem = std::string("is no device tree blob (") + fdt_strerror(error) + ")";
    return map;
  }
  int depth = 0;
  for (int node = fdt_next_node(fdt, -1, &depth); node >= 0; node = fdt_next_node(fdt, node, &depth)) {
    THatMapEntry entry;
    entry.overlay = StringProperty(fdt, node, "overlay");
    // Nodes without an overlay, such as ones that only group others, are no entries.
    if (entry.overlay.empty()) continue;
    const char* name = fdt_get_name(fdt, node, nullptr);
    entry.node = name ? name : "";
    int length = 0;
    const void* uuid = fdt_getprop(fdt, node, "uuid", &length);
    // With another length the entry has no UUID but can still match by vendor and product.
    if (uuid && length == 16) {
      entry.uuid.emplace();
      std::memcpy(entry.uuid->data(), uuid, 16);
    }
    entry.vendor = StringProperty(fdt, node, "vendor");
    entry.product = StringProperty(fdt, node, "product");
    map.entries.push_back(std::move(entry));
  }
  return map;
}

const THatMapEntry* MappedEntry(const THatMap& map, const std::array<uint8_t, 16>& uuid, const std::string& vendor,
                                const std::string& product) {
  for (const THatMapEntry& entry : map.entries)
    if (entry.uuid && *entry.uuid == uuid) return &entry;
  // A second pass, so that a UUID match further down beats a vendor and product match above it.
  for (const THatMapEntry& entry : map.entries)
    if (!entry.vendor.empty() && !entry.product.empty() && entry.vendor == vendor && entry.product == product)
      return &entry;
  return nullptr;
}

std::string OverlayBaseName(const std::string& overlay) { return overlay.substr(0, overlay.find(',')); }
