/*
 * Holds the board's write-protect line at its unprotected level around a write, and adjusts the
 * advice when the verify fails even so. UnprotectedWrite takes the hold first, runs write, then
 * amends its failure. The hold is a local, so it ends on return, also when write throws.
 */
#include "unprotected_write.h"

#include <algorithm>

TFailure HoldUnprotected(const TWriteProtectPlan& wp, std::unique_ptr<TGpioHold>& hold) {
  if (!wp.line) return {};
  try {
    hold = Unprotect(*wp.gpio, *wp.line);
  } catch (const TGpioError& error) {
    return FailureOf(TFailureKind::DeviceUnavailable, error.what());
  }
  return {};
}

void SayLineWasDriven(const TWriteProtectPlan& wp, TFailure& failure) {
  if (!wp.line || failure.kind != TFailureKind::VerifyMismatch) return;
  std::vector<THint>& hints = failure.hints;
  // With an active-low line the polarity is already set, so no write-protect hint remains;
  // otherwise the hint turns into one about the level.
  if (wp.line->activeLow)
    hints.erase(std::remove(hints.begin(), hints.end(), THint::WriteProtect), hints.end());
  else
    std::replace(hints.begin(), hints.end(), THint::WriteProtect, THint::WriteProtectLevel);
  failure.detail += " The WP line " + wp.line->line.Text() + " was driven " + (wp.line->activeLow ? "high" : "low") +
                    " (unprotected) through the write and the verify: check that it reaches the chip's WP pin.";
}

TWriteOutcome UnprotectedWrite(const TWriteProtectPlan& wp, const std::function<TWriteOutcome()>& write) {
  TWriteOutcome outcome;
  std::unique_ptr<TGpioHold> unprotected;
  outcome.failure = HoldUnprotected(wp, unprotected);
  if (outcome.failure.Failed()) return outcome;
  outcome = write();
  SayLineWasDriven(wp, outcome.failure);
  return outcome;
}
