// Moving the image through Intel HEX files.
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
    std::vector<THexPatch> patches;
    try {
      patches = DecodeHexText(text, static_cast<uint32_t>(FBuffer->size()));
    } catch (const THexLineError& error) {
      throw TOperationFailure(fileName + ": " + error.what());
    }
    // Only a file read to its end without fault touches the image, and then in place.
    TEpromBuffer& image = *FBuffer;
    for (const THexPatch& patch : patches) image[patch.address] = patch.value;
  });
}
