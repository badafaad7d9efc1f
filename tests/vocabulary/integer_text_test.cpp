/*
 * Runs ReadIntegerText over one table of texts, each paired with the number expected or with
 * nullopt for a refusal. Each row becomes a test of its own through the parameterised fixture. A
 * separate test checks how Low16 cuts wider values.
 */
#include "integer_text.h"

#include <gtest/gtest.h>

namespace {
struct Case {
  std::string text;
  std::optional<int64_t> value;
};

// GoogleTest finds this by argument type and names a failing row by its text instead of dumping
// its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// The upper limit depends on the base: 2147483648 is refused in decimal, yet $FFFFFFFF, nearly
// twice that, is read.
const Case Cases[] = {
    {"1", 1},
    {"0", 0},
    {"007", 7},
    {" \t 42", 42},
    {"+5", 5},
    {"-1", -1},
    {"$FFFF", 0xFFFF},
    {"$ffff", 0xFFFF},
    {"xA", 10},
    {"XA", 10},
    {"0x1f", 31},
    {"0X1F", 31},
    {"-$10", -16},
    {"%101", 5},
    {"&17", 15},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483648LL},
    {"$FFFFFFFF", 0xFFFFFFFFLL},
    {"-$FFFFFFFF", -0xFFFFFFFFLL},
    {"%" + std::string(32, '1'), 0xFFFFFFFFLL},
    {std::string(254, '0') + "9", 9},  // 255 characters
    // refused
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"eProductVer", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"+-1", std::nullopt},
    {"1.0", std::nullopt},
    {"12a", std::nullopt},
    {"%102", std::nullopt},
    {"&8", std::nullopt},
    {"0b1", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {std::string(255, '0') + "9", std::nullopt},  // 256 characters
    {"\xC3\xA9", std::nullopt},
};

class IntegerText : public testing::TestWithParam<Case> {};
}  // namespace

TEST_P(IntegerText, Reads) { EXPECT_EQ(GetParam().value, ReadIntegerText(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(Table, IntegerText, testing::ValuesIn(Cases));

TEST(IntegerText, Low16IsTwosComplement) {
  EXPECT_EQ(0xFFFF, Low16(-1));
  EXPECT_EQ(0xFFFF, Low16(0xFFFF));
  EXPECT_EQ(0x8000, Low16(-32768));
  // Bits above the sixteenth are dropped, not clamped.
  EXPECT_EQ(0x0001, Low16(0x10001));
}
