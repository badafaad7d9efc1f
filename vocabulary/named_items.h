// A short list of named items, as options and messages write them: the list in
// words and the item a name stands for.
#pragma once

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

inline std::string LowerCaseText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// "a, b or c".
template <typename TItems, typename TName>
std::string NameListText(const TItems& items, TName name) {
  std::string text;
  for (size_t i = 0; i < std::size(items); ++i)
    text += (i == 0 ? "" : i + 1 == std::size(items) ? " or " : ", ") + std::string(name(items[i]));
  return text;
}

// The item whose name is name, in either case.
template <typename TItems, typename TName>
auto ItemFromName(const TItems& items, TName nameOf, std::string_view name)
    -> std::optional<std::decay_t<decltype(items[0])>> {
  const std::string lower = LowerCaseText(name);
  for (const auto& item : items)
    if (lower == LowerCaseText(nameOf(item))) return item;
  return std::nullopt;
}
