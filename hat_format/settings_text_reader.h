// The platform's EEPROM settings text read into the content of an image, with
// the bytes the platform's own builder makes from it, line by line as that
// builder reads it. Where the builder would skip, substitute or combine without
// a word, the text is refused instead, naming the line, so that a typo never
// vanishes from a board and no text builds other bytes here than there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "hat_types.h"
#include "image_builder.h"
#include "image_layout.h"
#include "settings_side_files.h"

struct TSettingsSources {
  std::string text;
  TImageLayout layout = ilHatPlus;  // the HAT+ layout takes no GPIO keywords and no DT file
  std::optional<std::vector<uint8_t>> dtFile;     // replaces the text's dt_blob
  std::vector<std::vector<uint8_t>> customFiles;  // custom atoms after the text's own
  TGUID freshUuid;                                // stored where product_uuid is all zeros
};

struct TSettingsContent {
  TImageContent content;
  std::vector<std::string> warnings;  // "Line 4: ...": read, yet worth a look
  // FormatError, "Line 7: ..." and nothing read; with the hint
  // ChooseHatLayout for what only the HAT layout holds (a GPIO map, a
  // compiled overlay) read in the HAT+ layout.
  TFailure failure;
  // The DT file a comment line names for beside the text, also when the text
  // was refused after that line: the file is for the caller to read, and to
  // give as dtFile on reading the text again.
  std::optional<TNamedFile> namedDtFile;
};

TSettingsContent ReadSettingsText(const TSettingsSources& sources);

struct TSettingsImage {
  std::vector<uint8_t> bytes;  // header and atoms, eeplen bytes
  std::vector<std::string> warnings;
  TFailure failure;  // FormatError, as the reader's or the builder's
};

// The image the text makes, or why none: a refused line, or content the layout
// or capacity bytes cannot hold.
TSettingsImage BuildSettingsImage(const TSettingsSources& sources, uint32_t capacity);
