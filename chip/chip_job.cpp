#include "chip_job.h"

TChipJob& NoChipJob() {
  // Stateless, so one instance serves every thread.
  static TChipJob none;
  return none;
}
