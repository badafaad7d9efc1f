// What the use cases say about what a write did to the chip.
#pragma once

#include <cstdint>
#include <string>

#include "part_sizes.h"
#include "write_tally.h"

// " The chip was changed: 3 pages (48 bytes) from 0x0000 to 0x002F were written."
// or " The chip was not changed."
std::string ChangeText(const TWriteTally& written);
// After a verify that failed: " The chip now holds 12 bytes other than it held
// before." or " The chip holds what it held before: not a byte was changed."
std::string HeldChangeText(uint32_t changedBytes);
// "The flash was stopped.": operation ("flash", "erase") stopped when asked to.
std::string StoppedText(const char* operation);
std::string StoppedReadText();
// The chip holds a smaller part's contents, repeated: flashing the chosen part's image would wrap.
std::string WrapQuestion(TEpromCapacity seen, TEpromCapacity chosen);
std::string DeclinedWrapText();
// The pages to write were shown and not confirmed.
std::string DeclinedWritesText(const char* operation);
