/*
 * Turns the text of a numeric option into a checked number. On bad input the session gets a usage
 * error that names the option, and the caller gets nothing, so it needs no message of its own.
 */
#include "option_numbers.h"

#include "integer_text.h"

namespace {
// A text that is no integer and a number outside lowest to highest get different messages. Both
// limits are themselves allowed.
std::optional<int64_t> Number(TCliSession& session, const std::string& command, const char* option,
                              const std::string& text, int64_t lowest, int64_t highest, const std::string& range) {
  const std::optional<int64_t> value = ReadIntegerText(text);
  if (!value) {
    session.UsageError(command, std::string("--") + option + ": \"" + text + "\" is an invalid integer.");
    return std::nullopt;
  }
  if (*value < lowest || *value > highest) {
    session.UsageError(command, std::string("--") + option + ": \"" + text + "\" is out of range: " + range + ".");
    return std::nullopt;
  }
  return value;
}
}  // namespace

std::optional<uint16_t> FieldNumber(TCliSession& session, const std::string& command, const char* option,
                                    const std::string& text) {
  const TFieldNumber number = ReadFieldNumber(text);
  // The reader has already worded what is wrong in number.text, so only the option's name goes in
  // front.
  if (number.problem == TFieldNumber::None) return number.value;
  session.UsageError(command, std::string("--") + option + ": " + number.text);
  return std::nullopt;
}

std::optional<uint32_t> RangedNumber(TCliSession& session, const std::string& command, const char* option,
                                     const std::string& text, uint32_t highest) {
  const auto value =
      Number(session, command, option, text, 0, highest, "give 0 to " + std::to_string(highest));
  if (!value) return std::nullopt;
  // The range was checked in 64 bits, so this cast loses nothing: with highest at 4294967295,
  // 4294967296 is refused rather than turned into 0.
  return static_cast<uint32_t>(*value);
}
