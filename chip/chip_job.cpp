#include "chip_job.h"

TChipJob& NoChipJob() {
  // Stateless, so one instance serves every thread.
  static TChipJob none;
  return none;
}

const char* PhaseWord(TChipPhase phase) {
  switch (phase) {
    case TChipPhase::Reading: return "Reading";
    case TChipPhase::Writing: return "Writing";
    case TChipPhase::Verifying: return "Verifying";
  }
  return "";
}
