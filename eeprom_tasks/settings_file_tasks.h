// The platform's settings text in and out of files: built into an image with
// the DT file it names beside it, or written with the files it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "settings_text_reader.h"
#include "settings_text_writer.h"

struct TSettingsBuild {
  TFailure failure;  // FileError for a file not read, FormatError for a text or content refused
  TImageContent content;
  std::vector<uint8_t> bytes;         // header and atoms, eeplen bytes
  std::vector<std::string> warnings;  // "Line 4: ...": built, yet worth a look
};

// The image of sources.text. Without sources.dtFile, the DT file the text names
// is read from folder, the text's own: a plain name there, a regular file; none
// for a text from standard input, which has no folder. Refusals say the line:
// "Line 7: ...". A text that makes what only the HAT layout holds, read in
// the HAT+ layout, is refused with the hint ChooseHatLayout.
TSettingsBuild BuildFromSettingsText(TSettingsSources sources, const std::optional<std::string>& folder,
                                     uint32_t capacity);
// The same for the text in the file at path, its side files beside it.
TSettingsBuild BuildFromSettingsFile(const std::string& path, TSettingsSources sources, uint32_t capacity);

struct TSettingsExport {
  TFailure failure;  // FormatError when the image cannot be written so, FileError for a file not written
  TSettingsText written;
};

// The settings text of image; the files it names are written, named from
// baseName, and the text to textPath when one is given (written directly when
// it is a character device or a pipe).
TSettingsExport ExportSettings(const TEpromBuffer& image, const std::string& baseName,
                               const std::optional<std::string>& textPath);

// path without its extension: what the files beside a text are named from.
std::string SettingsBaseName(const std::string& path);
