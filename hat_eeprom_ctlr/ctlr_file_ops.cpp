// The controller's image files: Intel HEX text and raw binary, through the use cases.
#include <algorithm>

#include "hat_eeprom_ctlr.h"

// Saves and loads the image through the free file functions and records the result in the
// controller. The named operations only choose a message and a format; saves meet in SaveFile, and
// loads in TakeLoad, which alone changes the image. A failed load returns before the copy, leaving
// the image, and the record of the last load, as they were.
void THat_eeprom_ctlr::SaveFile(const char* message, const std::string& fileName,
                                std::optional<TImageFileFormat> format) {
  Begin();
  Failed(message, ::SaveImageFile(fileName, *FBuffer, format));
}

void THat_eeprom_ctlr::LoadFile(const char* message, const std::string& fileName,
                                std::optional<TImageFileFormat> format) {
  TakeLoad(message, fileName, ::LoadImageFile(fileName, *FBuffer, format));
}

void THat_eeprom_ctlr::TakeLoad(const char* message, const std::string& name, const TLoadOutcome& outcome) {
  Begin();
  if (Failed(message, outcome.failure)) return;
  // Copies without a bounds check, so the outcome's image must be no longer than the controller's.
  std::copy(outcome.image.begin(), outcome.image.end(), FBuffer->begin());
  // Set after Begin, which clears the warnings.
  FLastWarnings = outcome.warnings;
  FFileLoad = TFileLoad{name, outcome.dataBytes, outcome.droppedBytes};
}

void THat_eeprom_ctlr::SaveHexFile(const std::string& fileName) { SaveFile(msg::SaveHexFile, fileName, ifIntelHex); }

void THat_eeprom_ctlr::LoadHexFile(const std::string& fileName) { LoadFile(msg::LoadHexFile, fileName, ifIntelHex); }

void THat_eeprom_ctlr::SaveRawFile(const std::string& fileName) { SaveFile(msg::SaveRawFile, fileName, ifRaw); }

void THat_eeprom_ctlr::LoadRawFile(const std::string& fileName) { LoadFile(msg::LoadRawFile, fileName, ifRaw); }

void THat_eeprom_ctlr::SaveImageFile(const std::string& fileName) {
  // Settled before saving, so that the message and the written format agree.
  const TImageFileFormat format = WriteFormatOf(fileName);
  SaveFile(format == ifRaw ? msg::SaveRawFile : msg::SaveHexFile, fileName, format);
}

void THat_eeprom_ctlr::LoadImageFile(const std::string& fileName) {
  // Loaded before the message is chosen, since the format is known only from the outcome.
  const TLoadOutcome outcome = ::LoadImageFile(fileName, *FBuffer);
  TakeLoad(outcome.format == ifRaw ? msg::LoadRawFile : msg::LoadHexFile, fileName, outcome);
}

void THat_eeprom_ctlr::LoadRawBytes(std::string_view bytes) {
  TakeLoad(msg::LoadRawFile, "standard input", LoadImageContent(bytes, "", *FBuffer, ifRaw));
}
