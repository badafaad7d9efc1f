// The byte layout of the header and of each atom kind, both ways, in one place.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hat_types.h"
#include "image_layout.h"

// The 12 header bytes.
std::vector<uint8_t> HeaderBytesOf(const TheHeader& header);
TheHeader ReadHeader(const TEpromBuffer& image);  // image holds at least HeaderBytes

// What an atom's CRC covers: its 8-byte header and its data, without the CRC.
// The UUID is stored in the family's order.
std::vector<uint8_t> VendorBytesOf(const TheaVendor& vendor, TLayoutFamily family);
std::vector<uint8_t> GpioBytesOf(const TheaGPIO& gpio);
// Any atom whose data is the given bytes; dlen counts them and the CRC.
std::vector<uint8_t> AtomBytesOf(uint16_t type, uint16_t count, const std::vector<uint8_t>& data);

// Whether device-tree data is a compiled overlay rather than an overlay's name.
bool IsCompiledOverlay(const std::vector<uint8_t>& data);

// The data of an atom is the bytes between its header and its CRC. Readers take
// no more than it holds: fields it is too short for read as 0, strings stop at its end.
void ReadVendorData(const std::vector<uint8_t>& data, TLayoutFamily family, TheaVendor& vendor);
// Bytes the vendor data needs: its fixed fields and the strings their lengths announce.
uint32_t VendorDataNeeds(const std::vector<uint8_t>& data);
void ReadGpioData(const std::vector<uint8_t>& data, TheaGPIO& gpio);
void ReadGpioBank1Data(const std::vector<uint8_t>& data, TheaGPIOBank1& bank1);
uint32_t ReadPowerData(const std::vector<uint8_t>& data);

// The data of the bank-1 GPIO atom and of the power-supply atom.
std::vector<uint8_t> GpioBank1DataOf(uint8_t bankDrive, const std::array<uint8_t, GpioBank1PinCount>& pins);
std::vector<uint8_t> PowerDataOf(uint32_t currentMa);
