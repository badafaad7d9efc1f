// Serial numbers as text: a format such as "ACME-{:06}" with one placeholder
// for the number. Only {} (plain), {:N} (at least N wide, blanks before) and
// {:0N} (zeros before) are known; {{ and }} stand for braces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class TSerialFormat {
 public:
  // nullopt and why in failure for a format with no placeholder, more than one,
  // or one this language does not know.
  static std::optional<TSerialFormat> Parse(const std::string& format, std::string& failure);
  std::string Format(int64_t number) const;
  const std::string& Text() const { return FText; }

 private:
  std::string FText, FBefore, FAfter;
  size_t FWidth = 0;
  char FFill = ' ';
};
