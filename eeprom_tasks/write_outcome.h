// What a use case that writes the chip hands back.
#pragma once

#include "failure.h"
#include "hat_types.h"
#include "write_tally.h"

struct TWriteOutcome {
  TFailure failure;     // kind None when the chip holds what was meant
  TWriteTally written;  // what reached the chip, also when it failed
  bool readBackFailed = false;  // the writes were done; reading the chip back failed
  // What the chip gave back over the range: the verify's read, or the first
  // read when nothing needed writing; empty when neither was read whole.
  TEpromBuffer readBack;

  bool Changed() const { return written.pages > 0; }
};
