/*
 * Returns no value for every text, without looking at it.
 */
#include "integer_text.h"

std::optional<int64_t> ReadIntegerText(const std::string&) { return std::nullopt; }
