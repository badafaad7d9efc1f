#include "settings_file_tasks.h"

#include <filesystem>

#include "attempt.h"
#include "settings_side_files.h"
#include "text_files.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TFailure LineFailure(TFailureKind kind, const TNamedFile& named, const std::string& why) {
  TFailure failure = FailureOf(kind, "Line " + std::to_string(named.line) + ": the DT file \"" + named.name + "\" " + why);
  failure.line = static_cast<size_t>(named.line);
  return failure;
}

// The DT file named, read only from the text's own folder and only when it is
// a regular file there: a text is no way to read any other file.
TFailure ReadNamedDtFile(const TNamedFile& named, const std::optional<std::string>& folder,
                         std::optional<std::vector<uint8_t>>& into) {
  const std::string problem = SideFileNameProblem(named.name);
  if (!problem.empty()) return LineFailure(TFailureKind::FormatError, named, problem + ".");
  if (!folder)
    return LineFailure(TFailureKind::FormatError, named,
                       "is named beside a text read from standard input, which has no folder: give the file itself.");
  const std::filesystem::path path = std::filesystem::path(folder->empty() ? "." : *folder) / named.name;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  if (!error && std::filesystem::is_symlink(status))
    return LineFailure(TFailureKind::FileError, named, "beside the text is a symbolic link, not a regular file.");
  TFailure failure = Attempt([&] { into = Bytes(ReadFileText(path.string())); });
  if (failure.Failed()) failure.detail = "Line " + std::to_string(named.line) + ": " + failure.detail;
  return failure;
}
}  // namespace

TSettingsBuild BuildFromSettingsText(TSettingsSources sources, const std::optional<std::string>& folder,
                                     uint32_t capacity) {
  TSettingsBuild build;
  TSettingsContent read = ReadSettingsText(sources);
  // The reader alone tells a comment line from a text block's data: only the
  // comment it found names a file, which is then read in with the text again.
  if (!sources.dtFile && read.namedDtFile) {
    build.failure = ReadNamedDtFile(*read.namedDtFile, folder, sources.dtFile);
    if (build.failure.Failed()) return build;
    read = ReadSettingsText(sources);
  }
  build.warnings = std::move(read.warnings);
  if (read.failure.Failed()) {
    build.failure = std::move(read.failure);
    return build;
  }
  TBuiltImage built = BuildImage(read.content, capacity);
  if (built.failure.Failed()) {
    build.failure = std::move(built.failure);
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
  // A device or a pipe is no file a later build could read the text from.
  const bool named = textPath && !IsStreamFile(*textPath);
  out.written = WriteSettingsText(image, baseName,
                                  named ? std::filesystem::path(*textPath).filename().string() : std::string());
  if (!out.written.failure.empty()) {
    out.failure = FailureOf(TFailureKind::FormatError, out.written.failure);
    return out;
  }
  out.failure = Attempt([&] {
    for (const TSettingsFile& file : out.written.files)
      ReplaceFileText(file.name, std::string(file.bytes.begin(), file.bytes.end()));
    // -o /dev/stdout or a pipe takes the text as it is.
    if (textPath) WriteOutputText(*textPath, out.written.text);
  });
  return out;
}

std::string SettingsBaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? path.substr(0, dot) : path;
}
