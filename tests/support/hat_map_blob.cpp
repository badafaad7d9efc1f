/*
 * Builds the blob with libfdt's sequential calls, which must come in this order: create, end the
 * reserve map, write nodes with their properties, finish. Check turns a negative result into an
 * exception, so a map too large for the 4096 bytes throws.
 */
#include "hat_map_blob.h"

#include <libfdt.h>

#include <stdexcept>

namespace {
void Check(int result) {
  if (result < 0) throw std::runtime_error(fdt_strerror(result));
}

void StringProperty(void* fdt, const char* name, const std::string& value) {
  if (!value.empty()) Check(fdt_property_string(fdt, name, value.c_str()));
}
}  // namespace

std::string HatMapBlob(const std::vector<THatMapNode>& nodes) {
  std::vector<char> buffer(4096);
  void* fdt = buffer.data();
  Check(fdt_create(fdt, static_cast<int>(buffer.size())));
  Check(fdt_finish_reservemap(fdt));
  Check(fdt_begin_node(fdt, ""));
  for (const THatMapNode& node : nodes) {
    Check(fdt_begin_node(fdt, node.name.c_str()));
    if (!node.uuid.empty()) Check(fdt_property(fdt, "uuid", node.uuid.data(), static_cast<int>(node.uuid.size())));
    StringProperty(fdt, "vendor", node.vendor);
    StringProperty(fdt, "product", node.product);
    StringProperty(fdt, "overlay", node.overlay);
    Check(fdt_end_node(fdt));
  }
  Check(fdt_end_node(fdt));
  Check(fdt_finish(fdt));
  // The length is given explicitly because the blob contains zero bytes.
  return std::string(buffer.data(), fdt_totalsize(fdt));
}
