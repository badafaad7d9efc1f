/*
 * Shows progress and asks questions on standard error during a chip operation, and turns a stop
 * signal into a stop request. FShown holds the line now on the terminal, so that unchanged text is
 * not redrawn and a question or the destructor can clear it first.
 */
#include "cli_job.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

#include "progress_line.h"

namespace {
// Back to the start of the line, and the line cleared to its end.
constexpr const char LineStart[] = "\r\033[K";
}  // namespace

TCliJob::TCliJob(TCliEnvironment& env, bool canAsk, bool answerUnasked, TCliStop stop)
    : FEnv(env), FCanAsk(canAsk), FAnswerUnasked(answerUnasked), FStop(stop) {}

TCliJob::~TCliJob() { ClearLine(); }

void TCliJob::Progress(TChipPhase phase, uint32_t done, uint32_t total) {
  // Reported after each page written, and so before the next is asked about.
  if (phase == TChipPhase::Writing) FWritten = true;
  if (!FEnv.errIsTerminal) return;
  std::string line = ProgressLine(phase, done, total);
  if (line == FShown) return;
  FEnv.err << LineStart << line << std::flush;
  FShown = std::move(line);
}

bool TCliJob::StopRequested() {
  // With BeforeFirstWrite a signal counts only until Progress has reported the Writing phase;
  // after that the operation runs to its end.
  return FEnv.stop.load() != 0 && (FStop == TCliStop::AtNextPage || !FWritten);
}

bool TCliJob::Confirm(const std::string& question) {
  ClearLine();
  return FCanAsk ? AskYesNo(FEnv, question) : FAnswerUnasked;
}

void TCliJob::ClearLine() {
  if (FShown.empty()) return;
  FEnv.err << LineStart << std::flush;
  FShown.clear();
}

bool AskYesNo(TCliEnvironment& env, const std::string& question) {
  env.err << question << " [y/N] " << std::flush;
  std::string answer;
  // End of input counts as no; the newline ends the question's line.
  if (!std::getline(env.in, answer)) {
    env.err << std::endl;
    return false;
  }
  std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return std::tolower(c); });
  return answer == "y" || answer == "yes";
}
