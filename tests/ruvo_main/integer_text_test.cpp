/*
 * Checks that ReadIntegerText gives no value for empty text.
 */
#include "integer_text.h"

#include <gtest/gtest.h>

TEST(IntegerText, RefusesEmpty) { EXPECT_FALSE(ReadIntegerText("").has_value()); }
