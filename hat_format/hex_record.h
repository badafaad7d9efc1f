// One Intel HEX record line: writing a data or extended linear address record, reading any record.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* HexEndRecord = ":00000001FF";

enum THexRecordType : uint8_t {
  hrData = 0,
  hrEndOfFile = 1,
  hrExtendedSegmentAddress = 2,
  hrStartSegmentAddress = 3,
  hrExtendedLinearAddress = 4,
  hrStartLinearAddress = 5,
};

// ":" count AAAA "00" data CC, upper-case digits, no line end.
std::string HexDataRecord(uint16_t address, const uint8_t* data, uint8_t count);
// ":02000004" upper CC: the data records after it take upper as their address bits 16 to 31.
std::string HexExtendedLinearRecord(uint16_t upper);

struct THexRecord {
  uint8_t type = 0;
  uint16_t address = 0;
  std::vector<uint8_t> data;
};

// Says what is wrong with a record line; columns count from 1 at the line's start.
struct THexSyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A line whose first character after any blanks is ':'. Digits of either case; only
// blanks may follow the checksum, which must match.
THexRecord ParseHexRecord(std::string_view line);
