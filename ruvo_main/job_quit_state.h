// Whether a chip job runs and whether a question is on screen over it: the rules
// for quitting while a job runs, and for a job that ends while the quit question
// waits for its answer. Free of the toolkit: the window acts on what it returns.
#pragma once

#include "job_progress.h"

class TJobQuitState {
 public:
  enum class TQuitStep {
    QuitNow,   // no job runs
    Ask,       // a job runs: ask whether to stop it
    Ignore,    // a question is on screen already; it is answered first
  };
  enum class TAfterAnswer {
    StopJobAndQuit,  // yes while the job still runs
    DropResultAndQuit,  // yes after the job ended: its result is not shown
    KeepRunning,     // no while the job still runs
    ShowResult,      // no after the job ended: its result is shown now
  };

  bool JobRunning() const { return FRunning; }
  // The running job's kind, or the last one's.
  TJobKind Kind() const { return FKind; }

  void JobStarted(TJobKind kind);
  // The job ended on its own. True when its result is to be shown now; false while
  // the quit question is on screen, whose answer then decides.
  bool JobEnded();
  // Quit or the window's close button: what to do first.
  TQuitStep QuitRequested();
  // The answer to the question QuitRequested asked for.
  TAfterAnswer QuitAnswered(bool yes);
  // The running job asks a question of its own, and the job waits for the answer.
  void JobQuestionShown();
  void JobQuestionAnswered();

 private:
  TJobKind FKind = TJobKind::Load;
  bool FRunning = false;
  bool FAskingToQuit = false;
  bool FResultWaiting = false;  // the job ended while the quit question was on screen
  bool FAskingForJob = false;
};
