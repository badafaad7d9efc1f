/*
 * Runs ValidUtf8 over a table of byte strings, each beside the text expected back: well-formed
 * characters return byte for byte, and each rejected byte becomes its own U+FFFD.
 */
#include "valid_utf8.h"

#include <gtest/gtest.h>

namespace {
// Stays above Cases, whose rows are built from it: globals in one file are initialised in order of
// definition.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct TCase {
  const char* what;
  // Not a char pointer, so that a row can carry zero bytes by giving its length.
  std::string bytes;
  std::string shown;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.what; }

const TCase Cases[] = {
    {"ASCII", "R-Pi", "R-Pi"},
    {"empty", "", ""},
    {"valid multi-byte", "Atom n\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x98\x80", "Atom n\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"erased bytes", "\xFF\xFF\xFF\xFF", R + R + R + R},
    {"zero bytes", std::string("R\0P\0", 4), "R" + R + "P" + R},
    {"lone continuation", "a\x80z", "a" + R + "z"},
    {"truncated sequence, each byte", "\xE2\x82z", R + R + "z"},
    {"truncated at the end", "ok\xF0\x9F\x98", "ok" + R + R + R},
    {"overlong", "\xC0\xAF\xE0\x80\xAF", R + R + R + R + R},
    {"surrogate", "\xED\xA0\x80", R + R + R},
    {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
    {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
};

class ValidUtf8Test : public testing::TestWithParam<TCase> {};

TEST_P(ValidUtf8Test, ReplacesEachBadByte) { EXPECT_EQ(ValidUtf8(GetParam().bytes), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Texts, ValidUtf8Test, testing::ValuesIn(Cases));
}  // namespace
