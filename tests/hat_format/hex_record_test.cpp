/*
 * Checks Intel HEX at two levels: single records written by HexDataRecord and read by
 * ParseHexRecord, then whole texts written by HexFileText and read by DecodeHexText. A faulty
 * record throws THexSyntaxError with the column; a faulty text throws THexLineError with the line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_record.h"
#include "hex_text.h"

TEST(HexRecord, DataRecordIsUpperCaseWithChecksum) {
  const std::vector<uint8_t> header = {0x52, 0x2D, 0x50, 0x69, 0x01, 0x00, 0x02, 0x00,
                                       0x5D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  EXPECT_EQ(":10000000522D5069010002005D0000000100000057", HexDataRecord(0, header.data(), 16));
  const std::vector<uint8_t> ones(16, 0xFF);
  // The checksum brings the sum of the record's bytes to 0 modulo 256. Here 0x10 + 0xFF + 0xF0 +
  // 16 * 0xFF = 0x11EF, and 0xEF + 0x11 = 0x100.
  EXPECT_EQ(":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11", HexDataRecord(0xFFF0, ones.data(), 16));
  const std::vector<uint8_t> zeros(16, 0);
  EXPECT_EQ(":100FF00000000000000000000000000000000000F1", HexDataRecord(0x0FF0, zeros.data(), 16));
}

TEST(HexRecord, ParsesFieldsInEitherCaseWithTrailingBlanks) {
  for (const char* line : {":04ABCD00DEADBEEF4C", ":04abcd00deadbeef4c", ":04AbCd00dEaDbEeF4c \t"}) {
    const THexRecord record = ParseHexRecord(line);
    EXPECT_EQ(0, record.type) << line;
    EXPECT_EQ(0xABCD, record.address) << line;
    EXPECT_EQ((std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}), record.data) << line;
  }
  const THexRecord end = ParseHexRecord(":00000001FF");
  EXPECT_EQ(1, end.type);
  EXPECT_TRUE(end.data.empty());
}

// Columns count from 1 with the blanks before ':' included. A record needs 2 * (byte count + 5)
// digits: count, two address bytes, type, data and checksum, so 18 for 4 data bytes. The literal
// with \x01 is split because a hex escape would otherwise swallow the FC4 behind it.
TEST(HexRecord, NamesWhatIsWrong) {
  struct TCase {
    const char* line;
    const char* what;
  } cases[] = {
      {":", "record too short to hold its byte count"},
      {":0", "record too short to hold its byte count"},
      {":00000001", "record too short: byte count 0 needs 10 hex digits after ':', the line has 8"},
      {":04000000DEADBEEF", "record too short: byte count 4 needs 18 hex digits after ':', the line has 16"},
      {":G4000000DEADBEEFC4", "'G' at column 2 is not a hex digit"},
      {":04000000DEAD BEEFC4", "' ' at column 14 is not a hex digit"},
      {":04000000DEADBE\x01" "FC4", "0x01 at column 16 is not a hex digit"},
      {":04000000DEADBEEFC4x", "unexpected text after the checksum at column 20"},
      {":04000000DEADBEEFC4 0", "unexpected text after the checksum at column 21"},
      {":04000000DEADBEEFC5", "checksum mismatch: the record says C5, its bytes give C4"},
      {":00000001FE", "checksum mismatch: the record says FE, its bytes give FF"},
      {" \t:04000000DEADBEEGC4", "'G' at column 19 is not a hex digit"},  // columns of the line, blanks too
      {"  :04000000DEADBEEFC4x", "unexpected text after the checksum at column 22"},
  };
  for (const TCase& c : cases) {
    try {
      ParseHexRecord(c.line);
      // Reports and goes on, so one accepted line does not hide the results of the others.
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const THexSyntaxError& error) {
      EXPECT_EQ(c.what, std::string(error.what())) << c.line;
    }
  }
}

TEST(HexText, WholeImageIsDataRecordsThenTheEndRecordAndAnEmptyLine) {
  TEpromBuffer image(2048);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
  const std::string text = HexFileText(image);
  EXPECT_EQ(std::string::npos, text.find('\r'));
  // This also guards the loop below: with a line end sure to follow, find() cannot return npos,
  // whose + 1 would send the loop back to 0.
  ASSERT_EQ(":00000001FF\n\n", text.substr(text.size() - 13));
  size_t lines = 0;
  for (size_t at = 0; at < text.size() - 13; at = text.find('\n', at) + 1, ++lines) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    ASSERT_EQ(HexDataRecord(static_cast<uint16_t>(16 * lines), image.data() + 16 * lines, 16), line);
  }
  // 2048 bytes at 16 to a record.
  EXPECT_EQ(128u, lines);
}

TEST(HexText, LineEndsAndLineNumbers) {
  // LF, CR and CR LF each end one line; LF CR ends two.
  const std::string text = ":0100000011EE\r:0100010022DC\r\n:0100020033CA\n\r:01000300";
  TEpromBuffer image(4096, 0);
  try {
    DecodeHexText(text, image);
    FAIL() << "accepted";
  } catch (const THexLineError& error) {
    EXPECT_EQ(5u, error.line);
  }
  // Records before the faulty line have already been written to the image when the error is
  // thrown; they are not rolled back.
  TEpromBuffer expected(4096, 0);
  expected[0] = 0x11;
  expected[1] = 0x22;
  expected[2] = 0x33;
  EXPECT_EQ(expected, image);
}

TEST(HexText, RecordAcrossTheLastIntelHexAddressIsRefused) {
  TEpromBuffer image(4096, 0);
  try {
    // The first record sets the upper address half to 0xFFFF. The second puts its first byte at
    // 0xFFFFFFFF and would need 0x100000000 for the next. Both checksums are right, so only the
    // address can be the reason for refusal.
    DecodeHexText(":02000004FFFFFC\n:02FFFF000102FD\n", image);
    FAIL() << "accepted";
  } catch (const THexLineError& error) {
    EXPECT_EQ(2u, error.line);
    EXPECT_STREQ("line 2: the record reaches beyond 0xFFFFFFFF, the last address Intel HEX has", error.what());
  }
}
