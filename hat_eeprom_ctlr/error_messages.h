// The fixed messages the controller stores in its last error.
#pragma once

namespace msg {
constexpr const char* Create = "Error create hat eeprom controler";
constexpr const char* Init = "Error initialization";
constexpr const char* ReadValue = "Error read value";
constexpr const char* WriteValue = "Error write value";
// Also used for whole-chip reads and for a read-back that fails inside a flash.
constexpr const char* ReadArray = "Error read array";
// Also used for a whole-chip flash.
constexpr const char* WriteArray = "Error write array";
constexpr const char* SaveHexFile = "Error write hex file";
constexpr const char* LoadHexFile = "Error read hex file";
constexpr const char* SaveRawFile = "Error write raw file";
constexpr const char* LoadRawFile = "Error read raw file";
constexpr const char* BlankEeprom = "Error blank eeprom";
constexpr const char* ParseAtoms = "Error parsing datas";
constexpr const char* SetImage = "Error set image";
constexpr const char* BuildImage = "Error build image";
constexpr const char* EditImage = "Error edit image";
// Covers an index past the decoded custom atoms, and an atom that a smaller capacity has cut off.
constexpr const char* CustomNotInitialized = "Custom atom not initialized";
// The size given differs from the atom's payload, which is its dlen less two CRC bytes.
constexpr const char* CustomDataSize = "Custom data size error";
}  // namespace msg
