// The line a long chip operation keeps up to date on a terminal.
#pragma once

#include <cstdint>
#include <string>

#include "chip_job.h"

// "Writing     1,024 of 4,096 bytes [#######                     ]": the phase,
// the bytes of that phase done, and a bar of their share.
std::string ProgressLine(TChipPhase phase, uint32_t done, uint32_t total);
