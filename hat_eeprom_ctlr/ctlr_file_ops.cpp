// The controller's image files: Intel HEX text and raw binary.
#include <algorithm>

#include "hat_eeprom_ctlr.h"
#include "hex_text.h"
#include "image_file_format.h"
#include "operation_failure.h"
#include "raw_image.h"
#include "text_files.h"

void THat_eeprom_ctlr::SaveHexFile(const std::string& fileName) {
  Guarded(msg::SaveHexFile, [&] { ReplaceFileText(fileName, HexFileText(*FBuffer)); });
}

void THat_eeprom_ctlr::LoadHexFile(const std::string& fileName) {
  LoadFile(msg::LoadHexFile, fileName, [&](std::string_view text, TEpromBuffer& staged) {
    try {
      return DecodeHexText(text, staged);
    } catch (const THexLineError& error) {
      throw TOperationFailure(TFailureKind::FormatError, fileName + ": " + error.what());
    }
  });
}

void THat_eeprom_ctlr::SaveRawFile(const std::string& fileName) {
  Guarded(msg::SaveRawFile, [&] { ReplaceFileText(fileName, RawFileBytes(*FBuffer)); });
}

void THat_eeprom_ctlr::LoadRawFile(const std::string& fileName) { LoadFile(msg::LoadRawFile, fileName, DecodeRawBytes); }

void THat_eeprom_ctlr::SaveImageFile(const std::string& fileName) {
  if (ImageFileFormatOf(fileName) == ifRaw)
    SaveRawFile(fileName);
  else
    SaveHexFile(fileName);
}

void THat_eeprom_ctlr::LoadImageFile(const std::string& fileName) {
  if (ImageFileFormatOf(fileName) == ifRaw)
    LoadRawFile(fileName);
  else
    LoadHexFile(fileName);
}

void THat_eeprom_ctlr::LoadRawBytes(std::string_view bytes) {
  Guarded(msg::LoadRawFile, [&] { StageContent(bytes, DecodeRawBytes); });
}

void THat_eeprom_ctlr::LoadFile(const char* message, const std::string& fileName, const TFileDecoder& decode) {
  Guarded(message, [&] { StageContent(ReadFileText(fileName), decode); });
}

void THat_eeprom_ctlr::StageContent(std::string_view content, const TFileDecoder& decode) {
  // Decoded into a copy: only content read to its end without fault touches the
  // image, and then in place, so that holders of the array see the new bytes.
  TEpromBuffer staged = *FBuffer;
  TLoadOutcome outcome = decode(content, staged);
  std::copy(staged.begin(), staged.end(), FBuffer->begin());
  FLastWarnings = std::move(outcome.warnings);
  FLastLoadDataBytes = outcome.dataBytes;
  FLastLoadDroppedBytes = outcome.droppedBytes;
}
