#include "image_file_format.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
const std::array<const char*, 2> RawExtensions = {".eep", ".bin"};

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

TImageFileFormat ImageFileFormatOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // A leading dot marks a hidden file, not an extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return ifIntelHex;
  const std::string extension = LowerCase(name.substr(dot));
  for (const char* raw : RawExtensions)
    if (extension == raw) return ifRaw;
  return ifIntelHex;
}

std::string RawExtensionsText() {
  std::string text;
  for (size_t i = 0; i < RawExtensions.size(); ++i)
    text += (i == 0 ? "" : i + 1 == RawExtensions.size() ? " or " : ", ") + std::string(RawExtensions[i]);
  return text;
}
