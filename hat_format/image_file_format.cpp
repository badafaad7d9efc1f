/*
 * Decides between Intel HEX and raw, first by the file name's extension. When that settles
 * nothing, reading looks at the first character that counts and writing falls back to Intel HEX.
 * The extension tables also feed the hint text, so a new raw extension shows up there by itself.
 */
#include "image_file_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace {
const std::array<const char*, 3> HexExtensions = {".hex", ".ihex", ".ihx"};
const std::array<const char*, 2> RawExtensions = {".eep", ".bin"};

std::string LowerCase(std::string text) {
  // std::tolower needs a value in unsigned char range; a negative char would be undefined
  // behaviour.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The format the name's extension gives, if it gives one.
std::optional<TImageFileFormat> FormatOfName(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Without the directories, a dot in "v1.bin/image" is not taken for an extension.
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // A leading dot marks a hidden file, not an extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string extension = LowerCase(name.substr(dot));
  for (const char* hex : HexExtensions)
    if (extension == hex) return ifIntelHex;
  for (const char* raw : RawExtensions)
    if (extension == raw) return ifRaw;
  return std::nullopt;
}

TImageFileFormat FormatOfContent(std::string_view content) {
  if (content.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark) content.remove_prefix(Utf8ByteOrderMark.size());
  const size_t first = content.find_first_not_of(" \t\r\n\f\v");
  // Empty or blank content has no first character and counts as raw.
  return first != std::string_view::npos && content[first] == ':' ? ifIntelHex : ifRaw;
}
}  // namespace

TImageFileFormat ReadFormatOf(const std::string& path, std::string_view content) {
  return FormatOfName(path).value_or(FormatOfContent(content));
}

TImageFileFormat WriteFormatOf(const std::string& path) { return FormatOfName(path).value_or(ifIntelHex); }

std::string RawExtensionsText() {
  std::string text;
  for (size_t i = 0; i < RawExtensions.size(); ++i)
    text += (i == 0 ? "" : i + 1 == RawExtensions.size() ? " or " : ", ") + std::string(RawExtensions[i]);
  return text;
}
