/*
 * Tracks a running job together with the questions shown over it. A job that ends while the quit
 * question is open leaves its result waiting until QuitAnswered decides on it.
 */
#include "job_quit_state.h"

void TJobQuitState::JobStarted(TJobKind kind) {
  FKind = kind;
  FRunning = true;
  FResultWaiting = false;
}

bool TJobQuitState::JobEnded() {
  FRunning = false;
  FAskingForJob = false;
  FResultWaiting = FAskingToQuit;
  return !FResultWaiting;
}

TJobQuitState::TQuitStep TJobQuitState::QuitRequested() {
  if (FAskingToQuit || FAskingForJob) return TQuitStep::Ignore;
  if (!FRunning) return TQuitStep::QuitNow;
  FAskingToQuit = true;
  return TQuitStep::Ask;
}

TJobQuitState::TAfterAnswer TJobQuitState::QuitAnswered(bool yes) {
  FAskingToQuit = false;
  // Taken before the flag is cleared, as it tells an ended job from a running one.
  const bool ended = FResultWaiting;
  FResultWaiting = false;
  if (yes) {
    FRunning = false;
    return ended ? TAfterAnswer::DropResultAndQuit : TAfterAnswer::StopJobAndQuit;
  }
  return ended ? TAfterAnswer::ShowResult : TAfterAnswer::KeepRunning;
}

void TJobQuitState::JobQuestionShown() { FAskingForJob = true; }

void TJobQuitState::JobQuestionAnswered() { FAskingForJob = false; }
