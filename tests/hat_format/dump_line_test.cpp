/*
 * Checks the hex dump's text row by row. DumpRows turns an address range into 16-byte rows,
 * DumpLine writes one of them, and Dump() joins the two in a loop for the table of cases and the
 * whole-image test. Bytes of a row outside the range are blank in the hex part and dots in the
 * text part, so the columns stay in place.
 */
#include "dump_line.h"

#include <gtest/gtest.h>

namespace {
// Larger than 64 KiB, so that an address with five hex digits can be dumped. The word at 0x4A runs
// over a row boundary: six letters in row 0x40, four in row 0x50.
TEpromBuffer Image() {
  TEpromBuffer image(0x20000, 0);
  const uint8_t header[] = {0x52, 0x2D, 0x50, 0x69, 0x01, 0x00, 0x02, 0x00, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  std::copy(std::begin(header), std::end(header), image.begin());
  const std::string hello = "HelloWorld";
  std::copy(hello.begin(), hello.end(), image.begin() + 0x4A);
  const uint8_t edges[] = {0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF};
  std::copy(std::begin(edges), std::end(edges), image.begin() + 0x60);
  image[0x12340] = 0xAB;
  return image;
}

struct TRowCase {
  const char* what;
  uint32_t from, to;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// struct's raw bytes.
void PrintTo(const TRowCase& c, std::ostream* out) { *out << c.what; }

std::vector<std::string> Dump(const TEpromBuffer& image, uint32_t from, uint32_t to) {
  std::vector<std::string> lines;
  const TDumpRows rows = DumpRows(from, to);
  // The 64-bit row cannot wrap when 16 is added near the top of the 32-bit addresses, so the loop
  // ends.
  for (int64_t row = rows.first; row <= rows.stop; row += 16) {
    lines.push_back(DumpLine(image, static_cast<uint32_t>(row), rows.from, rows.last));
  }
  return lines;
}

const std::string Blank3(3, ' ');

// A hex cell takes three characters, hence 30 blanks for the ten bytes before 0x4A. An empty range
// has to = from - 1, which at address 0 wraps to 0xFFFFFFFF. It gives no row on a row boundary,
// but one blank row when both ends fall inside the same row.
const TRowCase RowCases[] = {
    {"full row", 0, 15,
     {"0000: 52 2D 50 69 01 00 02 00 5D 00 00 00 01 00 00 00    R-Pi....]......."}},
    {"partial rows", 0x4A, 0x53,
     {"0040: " + std::string(30, ' ') + "48 65 6C 6C 6F 57    ..........HelloW",
      "0050: 6F 72 6C 64 " + std::string(36, ' ') + "   orld............"}},
    {"inside one row", 0x4B, 0x4C,
     {"0040: " + std::string(33, ' ') + "65 6C " + std::string(9, ' ') + "   ...........el..."}},
    {"printable bounds", 0x60, 0x6F,
     {"0060: 1F 20 7E 7F 80 FF 00 00 00 00 00 00 00 00 00 00    . ~............."}},
    {"rows without blanks", 0x10, 0x2F,
     {"0010: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00    ................",
      "0020: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00    ................"}},
    {"address beyond 0xFFFF", 0x12340, 0x12340,
     {"12340: AB " + std::string(45, ' ') + "   ................"}},
    {"empty range on a row boundary", 0x40, 0x3F, {}},
    {"empty range at address 0", 0, 0xFFFFFFFF, {}},
    {"empty range inside a row", 0x4A, 0x49, {"0040: " + std::string(48, ' ') + "   ................"}},
};

class DumpLineTest : public testing::TestWithParam<TRowCase> {};

TEST_P(DumpLineTest, RowsOfTheRange) {
  const TRowCase& c = GetParam();
  EXPECT_EQ(Dump(Image(), c.from, c.to), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Ranges, DumpLineTest, testing::ValuesIn(RowCases));

// 73 is 6 for the address, 16 * 3 for the hex cells, 3 blanks and 16 characters of text.
TEST(DumpLine, WholeImageIs256RowsOf73Characters) {
  const std::vector<std::string> lines = Dump(TEpromBuffer(4096, 0xFF), 0, 4095);
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines.front().substr(0, 6), "0000: ");
  EXPECT_EQ(lines.back().substr(0, 6), "0FF0: ");
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 73u);
}
}  // namespace
