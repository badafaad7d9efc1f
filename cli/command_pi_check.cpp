// pi-check [IMAGE] [--json] [--root DIR]: did the Pi take this board at boot?
#include <ostream>

#include "check_report.h"
#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"
#include "pi_check.h"

// Fills one TPiCheckRequest from IMAGE or from the chip and leaves the comparison to CheckPi.
// Either source must be read in full before the check starts.
int RunPiCheck(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TCommandOptions options(command,
                          "After a reboot with the board on, compares what the firmware read of it "
                          "(/proc/device-tree/hat: vendor, product, uuid, product_id, product_ver and each custom "
                          "atom) with the chip, or with IMAGE, field by field, and checks the overlay the firmware "
                          "would load for it: the one the image names, in the boot partition's overlays, unless "
                          "the platform's HAT map (overlays/hat_map.dtb) gives the board another. When they do not "
                          "match it says why they may not. The exit status is 0 when every field matches and the "
                          "overlay is the image's own, 1 otherwise.");
  bool json = false, force = false;
  options.Flag("json", 0, "Print the same as one JSON object", json);
  options.Flag("force", 0, "Read a chip that answers like a 24C16 with the capacity chosen", force);
  options.Root();
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 0, 1, status);
  if (!operands) return status;

  TPiCheckRequest request;
  // Taken after Parse, so a --root folder is already in the session.
  request.root = session.Env().root;
  // The family handed over as fallback comes from the layout chosen for the session.
  request.fallback = FamilyOf(session.Layout());
  request.address = session.Place().address;
  if (!operands->empty()) {
    TLoadOutcome file = TryLoadImage(session, operands->front());
    // Returns before CheckPi, so a failed load gives no report, with --json either; the exit
    // status is the one ReportFailure picks.
    if (file.failure.Failed()) return session.ReportFailure(CannotLoadImage, file.failure);
    request.image = std::move(file.image);
    // Set for a file only; on the chip path the request keeps its own default for this field.
    request.of = TBytesOf::Image;
  } else {
    TCliJob job(session.Env(), false, force);
    TReadOutcome read = ReadChip(session.Chip(), job);
    // Cleared before the failure test, so the job's line is gone whether an error or the report
    // follows.
    job.ClearLine();
    if (read.failure.Failed()) return session.ReportFailure(CannotReadChip, read.failure);
    request.image = std::move(read.image);
  }
  // The one report gives both the output and the exit status, so text, JSON and status agree.
  const TCheckReport report = CheckPi(request);
  session.Env().out << (json ? CheckReportJson(report) : CheckReportText(report)) << std::flush;
  return report.passed ? ExitSuccess : ExitFailure;
}
