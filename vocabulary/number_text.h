// Numbers as the pages and messages show them: hexadecimal as "0x" and upper-case digits of a
// fixed width, counts in decimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string HexByteText(uint8_t value);   // "0x1F"
std::string HexWordText(uint16_t value);  // "0x18FB"
// An EEPROM address as the messages show it: "0x0010" (more digits above 0xFFFF).
std::string AddressText(uint32_t address);
// A count in decimal with thousands commas: "32,768".
std::string CountText(uint64_t count);
// Bytes as lower-case hex digit pairs with separator between them: "dead" or "de ad".
std::string HexDigitsText(const uint8_t* bytes, size_t count, const std::string& separator = "");
