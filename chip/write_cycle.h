// The chip's write cycle as the chip code waits for it. After a page write the
// chip acknowledges nothing until the cycle ends (3 to 5 ms typically, 10 ms at
// most by the datasheets); the next transfer is retried meanwhile.
#pragma once

#include <chrono>

// Longest wait after a write before the chip counts as stuck.
constexpr std::chrono::milliseconds WriteCycleLimit{25};
// Pause between two tries: short beside the cycle, long beside one refused transfer.
constexpr std::chrono::microseconds AckPollInterval{200};
