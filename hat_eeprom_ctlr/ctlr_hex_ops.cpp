// The controller's Intel HEX files.
#include <algorithm>

#include "hat_eeprom_ctlr.h"
#include "hex_text.h"
#include "operation_failure.h"
#include "text_files.h"

void THat_eeprom_ctlr::SaveHexFile(const std::string& fileName) {
  Guarded(msg::SaveHexFile, [&] { ReplaceFileText(fileName, HexFileText(*FBuffer)); });
}

void THat_eeprom_ctlr::LoadHexFile(const std::string& fileName) {
  Guarded(msg::LoadHexFile, [&] {
    const std::string text = ReadFileText(fileName);
    // Decoded into a copy: only a file read to its end without fault touches the
    // image, and then in place, so that holders of the array see the new bytes.
    TEpromBuffer staged = *FBuffer;
    try {
      DecodeHexText(text, staged);
    } catch (const THexLineError& error) {
      throw TOperationFailure(TFailureKind::FormatError, fileName + ": " + error.what());
    }
    std::copy(staged.begin(), staged.end(), FBuffer->begin());
  });
}
