// An image written as the platform's EEPROM settings text: building the text
// again, with the files it names, gives the image's bytes.
#pragma once

#include <string>
#include <vector>

#include "hat_types.h"
#include "image_layout.h"

// Data the text cannot carry, to be written beside it under name.
struct TSettingsFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

struct TSettingsText {
  std::string text;
  std::vector<TSettingsFile> files;  // the DT file, if any
  TImageLayout layout = ilHatPlus;   // the layout to build the text in
  std::string failure;               // empty, or why the image cannot be written so
};

// The settings text of a HAT or HAT+ image (decoded as the platform's layout).
// Files beside it are named from baseName ("board" gives "board-overlay.dtbo");
// its first line names the command that builds it again from textName, the
// text's own file name, into baseName's image ("FILE" and "IMAGE" when textName
// is empty).
// Refused for a classic image, a vendor or product text the format cannot
// quote, an atom it has no keyword for, and anything else that would not
// build back to the same bytes.
TSettingsText WriteSettingsText(const TEpromBuffer& image, const std::string& baseName,
                               const std::string& textName = "");
