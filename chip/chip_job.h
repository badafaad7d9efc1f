// What a long chip operation reports and asks while it runs. It is called on the
// thread that runs the operation; whoever starts the operation decides which.
#pragma once

#include <cstdint>
#include <string>

#include "write_tally.h"

enum class TChipPhase { Reading, Writing, Verifying };

// "Reading", "Writing", "Verifying": the phase as progress shows it.
const char* PhaseWord(TChipPhase phase);

class TChipJob {
 public:
  virtual ~TChipJob() = default;
  // done of total bytes of this phase; phases come in the order read, write, verify.
  virtual void Progress(TChipPhase /*phase*/, uint32_t /*done*/, uint32_t /*total*/) {}
  // Polled between pages and read pieces: true stops the operation there.
  virtual bool StopRequested() { return false; }
  // A question the operation needs answered before it goes on (yes: true).
  // Without someone to ask, the answer is no.
  virtual bool Confirm(const std::string& /*question*/) { return false; }
  // Asked by an operation told to show what it will write, once it has read the
  // chip and before its first write: the pages that differ (yes: true). Without
  // someone to ask, the answer is no.
  virtual bool ConfirmWrites(const TWriteTally& /*planned*/) { return false; }
};

// A job that reports to no one and is never stopped.
TChipJob& NoChipJob();
