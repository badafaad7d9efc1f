// The byte layout of the header and of each atom kind, both ways, in one place.
#pragma once

#include <cstdint>
#include <vector>

#include "hat_types.h"

// The 12 header bytes.
std::vector<uint8_t> HeaderBytesOf(const TheHeader& header);
TheHeader ReadHeader(const TEpromBuffer& image);  // image holds at least HeaderBytes

// What an atom's CRC covers: its 8-byte header and its data, without the CRC.
std::vector<uint8_t> VendorBytesOf(const TheaVendor& vendor);
std::vector<uint8_t> GpioBytesOf(const TheaGPIO& gpio);

// The vendor atom's data starting at pos (after the atom header); the caller has
// checked that its fixed fields, strings and CRC lie inside the image.
void ReadVendorData(const TEpromBuffer& image, uint32_t pos, TheaVendor& vendor);
// Bytes of vendor data at pos: the fixed fields, the two strings and the CRC.
uint32_t VendorDataBytes(const TEpromBuffer& image, uint32_t pos);
// The GPIO atom's 32 data bytes at pos.
void ReadGpioData(const TEpromBuffer& image, uint32_t pos, TheaGPIO& gpio);
