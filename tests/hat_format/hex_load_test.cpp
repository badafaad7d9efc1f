/*
 * Feeds Intel HEX text to DecodeHexText and checks the three things that can come of it: bytes
 * stored in a buffer, warnings returned, or a THexLineError naming the line. Each case starts from
 * a fresh 4,096-byte buffer filled with one value, so a byte stored at a wrong address shows up as
 * well as a missing one. The expected buffer is the same fill with a map of changes laid over it.
 * The buffer's size stands for the chip's capacity and decides which data is dropped.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hex_text.h"
#include "temp_dir.h"

namespace {
// Neither 0x00 nor 0xFF, so bytes the decoder cleared or erased by mistake would differ from
// untouched ones.
constexpr uint8_t Fill = 0xAA;
// The checksum makes the record's bytes add up to 0 modulo 256: 02 + 00 + 00 + 00 + 01 + 02 is 05,
// and 05 + FB is 0x100.
const char* const GoodLine = ":020000000102FB\n";  // 01 02 at 0x0000
const char* const EndLine = ":00000001FF\n";

// A 24C32's image of Fill bytes with the changes made.
TEpromBuffer Expected(const std::map<uint32_t, uint8_t>& changes) {
  // Addresses in changes must be below 4096, as the index is not checked.
  TEpromBuffer image(4096, Fill);
  for (const auto& [address, value] : changes) image[address] = value;
  return image;
}
}  // namespace

TEST(HexLoad, StoresWhatTheRecordsSay) {
  struct TCase {
    const char* name;
    std::string text;
    // Address and value of the bytes that should differ from the fill; an empty map means the
    // buffer stays as it was. A type 04 value counts in steps of 0x10000 and a type 02 value in
    // steps of 16, so segment 0x0010 puts address 0 at 0x100.
    std::map<uint32_t, uint8_t> changes;
  } cases[] = {
      {"lower-case digits", ":04000000deadbeefc4\n", {{0, 0xDE}, {1, 0xAD}, {2, 0xBE}, {3, 0xEF}}},
      {"offset 0 from a type 04 record", ":020000040000FA\n:020010000102EB\n", {{0x10, 1}, {0x11, 2}}},
      {"type 04 offset puts data beyond the image", ":020000040001F9\n:020000000102FB\n", {}},
      {"type 02 segment 0x0010 is offset 0x100", ":020000020010EC\n:020000000102FB\n", {{0x100, 1}, {0x101, 2}}},
      {"the last offset record counts", ":020000040001F9\n:020000040000FA\n:020000000102FB\n", {{0, 1}, {1, 2}}},
      {"overlapping records that agree", std::string(GoodLine) + ":0100010002FC\n", {{0, 1}, {1, 2}}},
      {"data beyond the image is dropped", ":101FF00001010101010101010101010101010101D1\n", {}},
      {"lines after the end record are not read", std::string(GoodLine) + ":00000001FF\n:bad\n", {{0, 1}, {1, 2}}},
      {"byte count 0", ":00100000F0\n", {}},
      {"empty file", "", {}},
      {"CR and CR LF ends, blank and other lines",
       "\r\n# note\r\n:020000000102FB\r:020020001122AB\r\n",
       {{0, 1}, {1, 2}, {0x20, 0x11}, {0x21, 0x22}}},
      {"start address records are ignored", ":0400000300000000F9\n:0400000500000100F6\n", {}},
      {"no end record, no final line end", ":020000000102FB", {{0, 1}, {1, 2}}},
  };
  for (const TCase& c : cases) {
    TEpromBuffer image = Expected({});
    EXPECT_NO_THROW(DecodeHexText(c.text, image)) << c.name;
    EXPECT_EQ(Expected(c.changes), image) << c.name;
  }
}

TEST(HexLoad, BadRecordIsRefusedNamingTheLine) {
  struct TCase {
    const char* line;
    // Part of the expected message. Columns count from 1 with the ':' included, so the second
    // digit of the fourth data byte is column 17. The records refused for their type, byte count
    // or conflicting value have a right checksum, so that they are not refused for a wrong one.
    const char* what;
  } cases[] = {
      {":04000000DEADBEEGC4", "'G' at column 17 is not a hex digit"},
      {":04000000DEAD", "record too short"},
      {":101FF000", "record too short"},  // even with every target beyond the image
      {":", "record too short"},
      {":020000000102FBx", "unexpected text after the checksum"},
      {":020000000102FC", "checksum mismatch"},
      {":00000001FE", "checksum mismatch"},  // the end record's too
      {":0100000400FB", "needs a byte count of 2, not 1"},
      {":03000002000000FB", "needs a byte count of 2, not 3"},
      {":00000006FA", "record type 06 is none of the Intel HEX types 00\u201305"},
      {":0100010003FB", "the record gives 0x0001 the value 0x03, an earlier record 0x02"},
  };
  for (const TCase& c : cases) {
    TEpromBuffer image = Expected({});
    try {
      DecodeHexText(std::string(GoodLine) + c.line + "\n" + GoodLine, image);
      ADD_FAILURE() << c.line << " accepted";
    } catch (const THexLineError& error) {
      EXPECT_EQ(2u, error.line) << c.line;
      const std::string what = error.what();
      // rfind with position 0 looks for the prefix at the very start only.
      EXPECT_EQ(0u, what.rfind("line 2: ", 0)) << what;
      EXPECT_NE(std::string::npos, what.find(c.what)) << what;
    }
  }
}

// Texts that once loaded wrong without a word, and texts that are no HEX file at all.
TEST(HexLoad, LoadsWhatFitsAndSaysWhatItCouldNot) {
  const std::string nothing =
      "The file holds no Intel HEX data record: nothing was loaded. A raw image opens as one when its name ends "
      "in .eep or .bin.";
  const std::string cutShort = "The file has no end-of-file record (:00000001FF): it may be cut short.";
  std::string utf16 = "\xFF\xFE";  // the good line and the end record as UTF-16LE, with its byte-order mark
  // Low byte first, then a zero byte: each ASCII character becomes one UTF-16LE unit.
  for (char c : std::string(GoodLine) + EndLine) utf16 += std::string{c, '\0'};
  // The literal is split after \x7F because the E that follows is a hex digit and would be read as
  // part of the escape. The array holds zero bytes, so the case below passes its size, less the
  // terminator, instead of relying on string length.
  const char elf[] = "\x7F" "ELF\x02\x01\x01\0\0\0\n\x01:";
  TEpromBuffer large(8192);
  // Neighbouring bytes differ, so data shifted by a few addresses would not compare equal.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 13 + 1);
  // Of the 8,192 bytes the first 4,096 should be loaded; the rest, 0x1000 to 0x1FFF, is dropped
  // with a warning.
  const TEpromBuffer fits(large.begin(), large.begin() + 4096);

  struct TCase {
    const char* name;
    std::string text;
    TEpromBuffer image;
    // The complete list in order, so an extra warning fails too. The chip named is the smallest
    // that reaches the last address: 0x1FFF fits a 24C64, 0x10007 needs a 24CM01, and 0x20001 lies
    // past that chip's last byte, 0x1FFFF. Dropped data is reported before a missing end record.
    std::vector<std::string> warnings;
  } cases[] = {
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + std::string(GoodLine) + EndLine, Expected({{0, 1}, {1, 2}}), {}},
      {"blanks before the ':'", std::string(" \t") + GoodLine + "  " + EndLine, Expected({{0, 1}, {1, 2}}), {}},
      {"empty file", "", Expected({}), {nothing}},
      {"binary file", std::string(elf, sizeof elf - 1), Expected({}), {nothing}},
      {"UTF-16 file", utf16, Expected({}), {nothing}},
      {"only start address records", ":0400000300000000F9\n" + std::string(EndLine), Expected({}), {nothing}},
      {"no end record", GoodLine, Expected({{0, 1}, {1, 2}}), {cutShort}},
      {"a record without its ':'", std::string(GoodLine) + "0100020033CA\n" + EndLine, Expected({{0, 1}, {1, 2}}),
       {"Line 2 does not start with ':' and was skipped."}},
      {"lines without ':' among the records", std::string("# made by hand\n") + GoodLine + "--\n" + GoodLine + EndLine,
       Expected({{0, 1}, {1, 2}}), {"2 lines do not start with ':' and were skipped, the first of them line 1."}},
      {"data beyond the capacity", HexFileText(large), fits,
       {"The file holds data up to 0x1FFF, beyond the 4,096 bytes of a 24C32: 0x1000\u20130x1FFF was dropped. "
        "A 24C64 would hold it."}},
      {"data beyond every capacity", ":020000040002F8\n" + std::string(GoodLine) + EndLine, Expected({}),
       {"The file holds data up to 0x20001, beyond the 4,096 bytes of a 24C32: 0x20000\u20130x20001 was dropped. "
        "No chip this tool knows would hold it."}},
      {"a record across 0xFFFF is not wrapped to 0x0000",
       ":10FFF800000102030405060708090A0B0C0D0E0F81\n" + std::string(EndLine), Expected({}),
       {"The file holds data up to 0x10007, beyond the 4,096 bytes of a 24C32: 0xFFF8\u20130x10007 was dropped. "
        "A 24CM01 would hold it."}},
      {"one byte beyond the capacity, no end record", ":01100000AA45\n", Expected({}),
       {"The file holds data up to 0x1000, beyond the 4,096 bytes of a 24C32: 0x1000 was dropped. A 24C64 would "
        "hold it.",
        cutShort}},
  };
  for (const TCase& c : cases) {
    TEpromBuffer image = Expected({});
    const TDecodeOutcome outcome = DecodeHexText(c.text, image);
    EXPECT_EQ(c.warnings, outcome.warnings) << c.name;
    EXPECT_EQ(c.image, image) << c.name;
  }
}

TEST(HexLoad, FileOfAnotherToolLoads) {
  TEpromBuffer image = Expected({});
  const TDecodeOutcome outcome = DecodeHexText(ReadText(TEST_DATA_DIR "/lower_case_crlf_32_byte_records.hex"), image);
  EXPECT_TRUE(outcome.warnings.empty());
  std::map<uint32_t, uint8_t> changes;
  // The file holds 64 bytes from 0x100 on; the largest value is 63 * 3 = 189, so none wraps
  // around.
  for (uint32_t i = 0; i < 64; ++i) changes[0x100 + i] = static_cast<uint8_t>(i * 3);
  EXPECT_EQ(Expected(changes), image);
}
