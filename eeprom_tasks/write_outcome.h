// What a use case that writes the chip hands back.
#pragma once

#include "failure.h"
#include "write_tally.h"

struct TWriteOutcome {
  TFailure failure;     // kind None when the chip holds what was meant
  TWriteTally written;  // what reached the chip, also when it failed
  bool readBackFailed = false;  // the writes were done; reading the chip back failed

  bool Changed() const { return written.pages > 0; }
};
