/*
 * Wraps a chip write so that the write-protect line is driven for its duration. Ownership of the
 * hold object decides how long: the line is held while that object lives. One path drives the line
 * before calling the write; the other passes the write a wrapped job, which drives it only when
 * the writes are confirmed. Both then reword a verify failure, since the line was already driven.
 */
#include "unprotected_write.h"

#include <algorithm>

// Without a line this succeeds and leaves hold as it was, so callers need no case of their own.
// Only a TGpioError becomes a failure; other exceptions pass through.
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
  // An active-low line was driven high, so the write-protect hint is dropped; otherwise it is
  // swapped for the hint about the level.
  if (wp.line->activeLow)
    hints.erase(std::remove(hints.begin(), hints.end(), THint::WriteProtect), hints.end());
  else
    std::replace(hints.begin(), hints.end(), THint::WriteProtect, THint::WriteProtectLevel);
  failure.detail += " The WP line " + wp.line->line.Text() + " was driven " + (wp.line->activeLow ? "high" : "low") +
                    " (unprotected) through the write and the verify: check that it reaches the chip's WP pin.";
}

TWriteOutcome UnprotectedWrite(const TWriteProtectPlan& wp, const std::function<TWriteOutcome()>& write) {
  TWriteOutcome outcome;
  // Declared outside the write call so that it lives until the return, also when write throws.
  std::unique_ptr<TGpioHold> unprotected;
  outcome.failure = HoldUnprotected(wp, unprotected);
  if (outcome.failure.Failed()) return outcome;
  outcome = write();
  SayLineWasDriven(wp, outcome.failure);
  return outcome;
}

namespace {
// Passes the job through; a yes to the writes drives the line, held until it is destroyed.
class TUnprotectOnYes : public TChipJob {
 public:
  TUnprotectOnYes(TChipJob& job, const TWriteProtectPlan& wp) : FJob(job), FWp(wp) {}
  void Progress(TChipPhase phase, uint32_t done, uint32_t total) override { FJob.Progress(phase, done, total); }
  bool StopRequested() override { return FJob.StopRequested(); }
  bool Confirm(const std::string& question) override { return FJob.Confirm(question); }
  // A line that cannot be had answers no although the user said yes, which keeps the write from
  // going ahead; LineFailure() then tells this apart from a real refusal.
  bool ConfirmWrites(const TWriteTally& planned) override {
    if (!FJob.ConfirmWrites(planned)) return false;
    FLineFailure = HoldUnprotected(FWp, FHold);
    return !FLineFailure.Failed();
  }
  const TFailure& LineFailure() const { return FLineFailure; }

 private:
  TChipJob& FJob;
  const TWriteProtectPlan& FWp;
  std::unique_ptr<TGpioHold> FHold;
  TFailure FLineFailure;
};
}  // namespace

TWriteOutcome UnprotectedOnceConfirmed(const TWriteProtectPlan& wp, TChipJob& job,
                                       const std::function<TWriteOutcome(TChipJob& job)>& write) {
  // The hold sits inside this object, so the line stays driven after write returns, until this
  // function ends.
  TUnprotectOnYes unprotecting(job, wp);
  TWriteOutcome outcome = write(unprotecting);
  // The line not had: nothing was written, and that is what went wrong.
  if (unprotecting.LineFailure().Failed()) return TWriteOutcome{unprotecting.LineFailure(), {}, false, {}};
  SayLineWasDriven(wp, outcome.failure);
  return outcome;
}
