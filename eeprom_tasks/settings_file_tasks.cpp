/*
 * Builds an image from settings text and exports an image as such text with its side files.
 * BuildFromSettingsFile loads the text and passes it to BuildFromSettingsText, which fetches the
 * DT file, parses the text and then builds the bytes, returning at the first step that fails.
 * ExportSettings makes everything in memory before it touches a file.
 */
#include "settings_file_tasks.h"

#include <filesystem>

#include "attempt.h"
#include "settings_side_files.h"
#include "text_files.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
}  // namespace

TSettingsBuild BuildFromSettingsText(TSettingsSources sources, const std::string& folder, uint32_t capacity) {
  TSettingsBuild build;
  if (!sources.dtFile) {
    if (const std::optional<std::string> named = NamedDtFile(sources.text)) {
      const std::string path = (std::filesystem::path(folder) / *named).string();
      build.failure = Attempt([&] { sources.dtFile = Bytes(ReadFileText(path)); });
      if (build.failure.Failed()) return build;
    }
  }
  TSettingsContent read = ReadSettingsText(sources);
  // Taken before the failure check, so a refused text still brings its warnings.
  build.warnings = std::move(read.warnings);
  if (!read.failure.empty()) {
    build.failure = FailureOf(TFailureKind::FormatError, read.failure);
    return build;
  }
  TBuiltImage built = BuildImage(read.content, capacity);
  if (!built.failure.empty()) {
    build.failure = FailureOf(TFailureKind::FormatError, built.failure);
    return build;
  }
  build.content = std::move(read.content);
  build.bytes = std::move(built.bytes);
  return build;
}

TSettingsBuild BuildFromSettingsFile(const std::string& path, TSettingsSources sources, uint32_t capacity) {
  TSettingsBuild build;
  build.failure = Attempt([&] { sources.text = ReadFileText(path); });
  if (build.failure.Failed()) return build;
  // A bare file name has an empty parent path, so its side files are looked for in the current
  // directory.
  return BuildFromSettingsText(std::move(sources), std::filesystem::path(path).parent_path().string(), capacity);
}

TSettingsExport ExportSettings(const TEpromBuffer& image, const std::string& baseName,
                               const std::optional<std::string>& textPath) {
  TSettingsExport out;
  out.written = WriteSettingsText(image, baseName);
  if (!out.written.failure.empty()) {
    out.failure = FailureOf(TFailureKind::FormatError, out.written.failure);
    return out;
  }
  // Side files go first: if writing one throws, the text that names them is not written.
  out.failure = Attempt([&] {
    for (const TSettingsFile& file : out.written.files)
      ReplaceFileText(file.name, std::string(file.bytes.begin(), file.bytes.end()));
    if (textPath) ReplaceFileText(*textPath, out.written.text);
  });
  return out;
}

std::string SettingsBaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? path.substr(0, dot) : path;
}
