/*
 * Turns bytes into Intel HEX record lines and a line back into address, type and data. Both
 * writers share one helper that prints the fields and closes them with the checksum. Reading goes
 * in stages: the count digits are checked first, the count then says how many digits to check, and
 * the checksum must hold before a field is taken out.
 */
#include "hex_record.h"

#include <algorithm>
#include <cstdio>

#include "hex_digit.h"

namespace {
// Byte count, two address bytes and the type, before the data.
constexpr size_t FieldBytes = 4;

std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Checks nothing itself: index must lie within digits, and both characters must have passed
// RequireHexDigits.
uint8_t ByteAt(std::string_view digits, size_t index) {
  return static_cast<uint8_t>(HexDigitValue(digits[2 * index]) << 4 | HexDigitValue(digits[2 * index + 1]));
}

// Every character of digits[from, to) must be a hex digit; digits[0] is on column firstColumn.
void RequireHexDigits(std::string_view digits, size_t from, size_t to, size_t firstColumn) {
  // Ends quietly where the text ends, so a bad character is reported ahead of a short record,
  // which the caller tests next.
  for (size_t i = from; i < to && i < digits.size(); ++i) {
    if (HexDigitValue(digits[i]) >= 0) continue;
    const unsigned char c = static_cast<unsigned char>(digits[i]);
    char shown[8];
    if (c >= 0x20 && c < 0x7F)
      std::snprintf(shown, sizeof shown, "'%c'", c);
    else
      std::snprintf(shown, sizeof shown, "0x%02X", c);
    throw THexSyntaxError(std::string(shown) + " at column " + std::to_string(firstColumn + i) + " is not a hex digit");
  }
}
}  // namespace

namespace {
std::string HexRecordLine(THexRecordType type, uint16_t address, const uint8_t* data, uint8_t count) {
  unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
  std::string line = ":" + Hex2(count) + Hex2(address >> 8) + Hex2(address) + Hex2(type);
  for (unsigned i = 0; i < count; ++i) {
    line += Hex2(data[i]);
    sum += data[i];
  }
  // The checksum brings the sum of all bytes to 0 modulo 256: 02 00 00 04 00 01 adds up to 7 and
  // gets F9. A sum of 0 gives 0x100, which Hex2 cuts to 00.
  return line + Hex2(0x100 - (sum & 0xFF));
}
}  // namespace

std::string HexDataRecord(uint16_t address, const uint8_t* data, uint8_t count) {
  return HexRecordLine(hrData, address, data, count);
}

std::string HexExtendedLinearRecord(uint16_t upper) {
  const uint8_t bytes[] = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
  return HexRecordLine(hrExtendedLinearAddress, 0, bytes, 2);
}

THexRecord ParseHexRecord(std::string_view line) {
  const size_t colon = std::min(line.find_first_not_of(" \t"), line.size());
  const size_t firstColumn = colon + 2;  // counted from 1, ':' on colon + 1
  const std::string_view digits = line.substr(std::min(colon + 1, line.size()));
  RequireHexDigits(digits, 0, 2, firstColumn);
  if (digits.size() < 2) throw THexSyntaxError("record too short to hold its byte count");
  const uint8_t count = ByteAt(digits, 0);
  // Count 16 needs 2 * (4 + 16 + 1) = 42 digits, checksum included.
  const size_t needed = 2 * (FieldBytes + count + 1);
  RequireHexDigits(digits, 2, needed, firstColumn);
  if (digits.size() < needed)
    throw THexSyntaxError("record too short: byte count " + std::to_string(count) + " needs " +
                          std::to_string(needed) + " hex digits after ':', the line has " +
                          std::to_string(digits.size()));
  for (size_t i = needed; i < digits.size(); ++i)
    if (!IsBlank(digits[i]))
      throw THexSyntaxError("unexpected text after the checksum at column " + std::to_string(firstColumn + i));

  unsigned sum = 0;
  for (size_t i = 0; i < FieldBytes + count + 1; ++i) sum += ByteAt(digits, i);
  if ((sum & 0xFF) != 0) {
    // The sum includes the stated byte, so stated - sum is the checksum the other bytes call for:
    // 00 00 00 01 FE adds up to 0xFF, and FE - FF gives FF.
    const uint8_t stated = ByteAt(digits, FieldBytes + count);
    throw THexSyntaxError("checksum mismatch: the record says " + Hex2(stated) + ", its bytes give " +
                          Hex2(stated - sum));
  }

  THexRecord record;
  record.address = static_cast<uint16_t>(ByteAt(digits, 1) << 8 | ByteAt(digits, 2));
  // Not checked against THexRecordType here; DecodeHexText refuses the types it does not know.
  record.type = ByteAt(digits, 3);
  for (size_t i = 0; i < count; ++i) record.data.push_back(ByteAt(digits, FieldBytes + i));
  return record;
}
