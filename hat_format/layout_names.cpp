/*
 * Turns layouts into their option words and back; LayoutNames is indexed by the enum value, so its
 * order must follow TImageLayout's.
 */
#include "layout_names.h"

#include "named_items.h"

namespace {
constexpr const char* LayoutNames[] = {"classic", "hat", "hatplus"};
static_assert(std::size(LayoutNames) == ImageLayouts.size());
}  // namespace

const char* LayoutName(TImageLayout layout) { return LayoutNames[layout]; }

std::string LayoutNamesText() { return NameListText(ImageLayouts, LayoutName); }

std::optional<TImageLayout> LayoutFromName(std::string_view name) {
  return ItemFromName(ImageLayouts, LayoutName, name);
}
