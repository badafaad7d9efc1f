// A chip job for tests: keeps what the operation reports and asks, stops when
// told to, and answers questions as scripted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "chip_job.h"

class TRecordingJob : public TChipJob {
 public:
  struct TStep {
    TChipPhase phase;
    uint32_t done, total;
  };

  // Asks to stop once phase has reported progress count times.
  void StopAfter(TChipPhase phase, size_t count) {
    FStopPhase = phase;
    FStopAfter = count;
    FStopping = true;
  }
  void AnswerYes(bool yes) { FAnswer = yes; }

  void Progress(TChipPhase phase, uint32_t done, uint32_t total) override { steps.push_back({phase, done, total}); }
  bool StopRequested() override { return FStopping && Count(FStopPhase) >= FStopAfter; }
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    return FAnswer;
  }

  // The pages a write shows before it starts: answered by onWrites when set, else as AnswerYes says.
  bool ConfirmWrites(const TWriteTally& planned) override {
    plannedWrites.push_back(planned);
    return onWrites ? onWrites(planned) : FAnswer;
  }

  size_t Count(TChipPhase phase) const {
    size_t count = 0;
    for (const TStep& step : steps) count += step.phase == phase;
    return count;
  }

  std::vector<TStep> steps;
  std::vector<std::string> questions;
  std::vector<TWriteTally> plannedWrites;
  std::function<bool(const TWriteTally&)> onWrites;

 private:
  bool FStopping = false;
  TChipPhase FStopPhase = TChipPhase::Reading;
  size_t FStopAfter = 0;
  bool FAnswer = false;
};
