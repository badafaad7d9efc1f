// verify FILE [--range RANGE]: does the chip hold FILE?
#include <ostream>

#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"
#include "number_text.h"
#include "option_names.h"

int RunVerify(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TFlashRange range = frChip;
  TCommandOptions options(command,
                          "Reads the whole chip, or with --range content FILE's own bytes, and compares it with "
                          "FILE. The exit status is 0 when they are equal, 1 when they differ (then the first "
                          "differing address and the count are given) or FILE holds more than the chip.");
  options.Range(range);
  bool force = false;
  options.Flag("force", 0, "Compare the part of a larger file that fits; read a chip that answers like a 24C16", force);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  const std::string& file = operands->front();
  size_t left = 0;
  const std::optional<TEpromBuffer> expected = LoadWholeImage(session, file, force, "verify", &left);
  if (!expected) return ExitFailure;

  TVerifyOutcome verified;
  {
    TCliJob job(session.Env(), false, force);
    verified = VerifyChip(session.Chip(), *expected, job, range);
  }
  if (verified.failure.kind == TFailureKind::VerifyMismatch)
    return session.ReportFailure("the chip does not hold " + InputName(file), verified.failure);
  if (verified.failure.Failed()) return session.ReportFailure(CannotReadChip, verified.failure);
  // The chip cannot hold what lies beyond it: the bytes compared match, the file is not on the chip.
  if (left > 0) {
    session.Say("the chip does not hold " + InputName(file) + ": the bytes that fit match, and " + CountText(left) +
                (left == 1 ? " byte" : " bytes") + " beyond the " + PartName(session.Capacity()) +
                " were not compared.");
    return ExitFailure;
  }
  session.Env().out << "The chip holds " << InputName(file) << "." << std::endl;
  return ExitSuccess;
}
