// Numbers given to a command's options, read in the window's number forms and
// checked against their range; a usage error names the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli_session.h"

// A product id or version: -32768 to 65535, its low 16 bits.
std::optional<uint16_t> FieldNumber(TCliSession& session, const std::string& command, const char* option,
                                    const std::string& text);
// A number from 0 to highest.
std::optional<uint32_t> RangedNumber(TCliSession& session, const std::string& command, const char* option,
                                     const std::string& text, uint32_t highest);
