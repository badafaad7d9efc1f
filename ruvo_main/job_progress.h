// Where a chip operation is: its phase and the bytes of that phase done.
#pragma once

#include <cstdint>

#include "chip_job.h"

struct TJobProgress {
  TChipPhase phase = TChipPhase::Reading;
  uint32_t done = 0;
  uint32_t total = 0;
};

// The window's chip commands that run as a job; Program is "Program next board".
enum class TJobKind { Load, Flash, Verify, Blank, Program };

// Load and Verify only read: they stop at once, and write nothing to stop after.
inline bool WritesChip(TJobKind kind) { return kind != TJobKind::Load && kind != TJobKind::Verify; }
