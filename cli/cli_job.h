// A chip job on the command line: a progress line on a terminal, Ctrl-C as the
// request to stop, and the operation's questions put on the terminal.
#pragma once

#include <string>

#include "chip_job.h"
#include "cli_environment.h"

// How far into an operation Ctrl-C stops it.
enum class TCliStop {
  AtNextPage,        // after the page in progress
  BeforeFirstWrite,  // a production run: a board once written is finished
};

class TCliJob : public TChipJob {
 public:
  // canAsk: questions go to the terminal; else they get answerUnasked.
  TCliJob(TCliEnvironment& env, bool canAsk, bool answerUnasked, TCliStop stop = TCliStop::AtNextPage);
  ~TCliJob() override;
  TCliJob(const TCliJob&) = delete;
  TCliJob& operator=(const TCliJob&) = delete;

  void Progress(TChipPhase phase, uint32_t done, uint32_t total) override;
  bool StopRequested() override;
  bool Confirm(const std::string& question) override;

  // Takes the progress line off the terminal, before other output.
  void ClearLine();

 private:
  TCliEnvironment& FEnv;
  bool FCanAsk;
  bool FAnswerUnasked;
  TCliStop FStop;
  bool FWritten = false;  // a page has gone to the chip
  std::string FShown;  // the progress line on the terminal, or empty
};

// Puts question on standard error with " [y/N] " and reads the answer from
// standard input: true for y or yes, either case.
bool AskYesNo(TCliEnvironment& env, const std::string& question);
