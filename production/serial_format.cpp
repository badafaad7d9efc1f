/*
 * Parses a serial format once into the text before the number, the text after it, a width and a
 * fill, which Format then joins around each number. ACME-{:06} gives ACME-, width 6 and zeros, so
 * 42 becomes ACME-000042.
 */
#include "serial_format.h"

#include <cctype>

namespace {
// Reads what stands between the braces. At most three characters may follow the colon, so the
// width stays below 1000 and stoul has at least one digit to read.
bool ReadSpec(const std::string& spec, size_t& width, char& fill) {
  if (spec.empty()) return true;
  if (spec[0] != ':' || spec.size() == 1 || spec.size() > 4) return false;
  size_t at = 1;
  // A lone 0, as in {:0}, is the width and not the fill.
  if (spec[at] == '0' && spec.size() > 2) {
    fill = '0';
    ++at;
  }
  for (size_t i = at; i < spec.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(spec[i]))) return false;
  width = std::stoul(spec.substr(at));
  return true;
}
}  // namespace

std::optional<TSerialFormat> TSerialFormat::Parse(const std::string& format, std::string& failure) {
  TSerialFormat result;
  result.FText = format;
  bool placed = false;
  for (size_t i = 0; i < format.size(); ++i) {
    std::string& side = placed ? result.FAfter : result.FBefore;
    const char c = format[i];
    // Doubled braces are tested first, or {{ would be read as the start of a placeholder.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      side += c;
      ++i;
    } else if (c == '}') {
      failure = "The serial format \"" + format + "\" has a } that closes nothing; write }} for a brace.";
      return std::nullopt;
    } else if (c == '{') {
      const size_t close = format.find('}', i);
      const std::string spec = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
      if (close == std::string::npos || !ReadSpec(spec, result.FWidth, result.FFill)) {
        failure = "The serial format \"" + format + "\" has a placeholder other than {}, {:N} or {:0N}.";
        return std::nullopt;
      }
      if (placed) {
        failure = "The serial format \"" + format + "\" has more than one placeholder.";
        return std::nullopt;
      }
      placed = true;
      // The loop's own step then moves past the closing brace.
      i = close;
    } else {
      side += c;
    }
  }
  if (!placed) {
    failure = "The serial format \"" + format + "\" has no placeholder for the number, such as {} or {:06}.";
    return std::nullopt;
  }
  return result;
}

std::string TSerialFormat::Format(int64_t number) const {
  std::string digits = std::to_string(number < 0 ? -number : number);
  const size_t sign = number < 0 ? 1 : 0;
  // The sign counts towards the width: -42 at width 6 gives -00042 with zeros, or three blanks and
  // -42. A longer number is never cut.
  if (digits.size() + sign < FWidth) {
    const std::string pad(FWidth - digits.size() - sign, FFill);
    // Zeros go after the sign, blanks before it.
    digits = FFill == '0' ? (sign ? "-" : "") + pad + digits : pad + (sign ? "-" : "") + digits;
  } else if (sign) {
    digits = "-" + digits;
  }
  return FBefore + digits + FAfter;
}
