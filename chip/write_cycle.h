// The chip's write cycle as the chip code waits for it. After a page write the
// chip acknowledges nothing until the cycle ends (3 to 5 ms typically, 10 ms at
// most by the datasheets); the next transfer is retried meanwhile.
#pragma once

#include <chrono>

// Longest wait after a write before the chip counts as stuck.
constexpr std::chrono::milliseconds WriteCycleLimit{25};
// Pause between two tries. A refused try already holds the bus for its address
// byte (90 us at 100 kHz, 23 us at 400 kHz); the pause keeps the loop off the CPU
// and, being short, lets the next transfer go out within about one address byte
// and one pause of the cycle's end.
constexpr std::chrono::microseconds AckPollInterval{50};
