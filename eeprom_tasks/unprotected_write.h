// A write with the board's WP pin driven "unprotected" from before the first
// byte to the end of the verify, and released on every way out, so that the
// board's pull-up protects the chip again when the write is done.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "failure.h"
#include "chip_job.h"
#include "gpio_lines.h"
#include "write_outcome.h"
#include "write_protect.h"

struct TWriteProtectPlan {
  std::optional<TWriteProtectLine> line;  // none: the line is left alone
  std::shared_ptr<TGpioLines> gpio;       // needed with a line
};

// The line driven "unprotected" into hold, for as long as hold lives; nothing
// without a line. A line that cannot be had fails (DeviceUnavailable).
TFailure HoldUnprotected(const TWriteProtectPlan& wp, std::unique_ptr<TGpioHold>& hold);
// A verify failure with the line driven says so, in place of the generic advice.
void SayLineWasDriven(const TWriteProtectPlan& wp, TFailure& failure);
// write's outcome, with the line held around it; nothing is written when the line cannot be had.
TWriteOutcome UnprotectedWrite(const TWriteProtectPlan& wp, const std::function<TWriteOutcome()>& write);
// write's outcome, where write asks job to confirm its writes once it has read
// the chip: the line is driven only once the writes are confirmed, and held
// through them and their read-back; never while the question waits.
TWriteOutcome UnprotectedOnceConfirmed(const TWriteProtectPlan& wp, TChipJob& job,
                                       const std::function<TWriteOutcome(TChipJob& job)>& write);
