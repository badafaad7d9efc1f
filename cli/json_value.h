// A JSON value to print: enough for the command line's reports.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class TJson {
 public:
  using TArray = std::vector<TJson>;
  using TObject = std::vector<std::pair<std::string, TJson>>;  // in the order the keys are printed

  TJson() : FValue(nullptr) {}  // null
  TJson(bool value) : FValue(value) {}
  TJson(int64_t value) : FValue(value) {}
  TJson(int value) : FValue(int64_t{value}) {}
  TJson(uint32_t value) : FValue(int64_t{value}) {}
  TJson(std::string value) : FValue(std::move(value)) {}
  TJson(const char* value) : FValue(std::string(value)) {}
  TJson(TArray value) : FValue(std::move(value)) {}
  TJson(TObject value) : FValue(std::move(value)) {}

  // Indented by two spaces a level, keys in their order. Strings are made valid
  // UTF-8 first: a byte that is not part of a character becomes U+FFFD.
  std::string Text() const;

 private:
  void Append(std::string& out, int depth) const;

  std::variant<std::nullptr_t, bool, int64_t, std::string, TArray, TObject> FValue;
};
