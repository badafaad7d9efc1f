// decode [FILE] [--json]: the image as the Pi reads it.
#include <ostream>

#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "decode_report.h"
#include "exit_status.h"
#include "image_files.h"

int RunDecode(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  bool json = false;
  TCommandOptions options(command,
                          "Decodes FILE, or the chip without one: the header, each atom with its type, offset, "
                          "length and CRC check, the vendor fields, the GPIO map and the problems the Pi would "
                          "trip over. The exit status is 0 when no problem was found, 1 when some were.");
  options.Flag("json", 0, "Print the same as one JSON object", json);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 0, 1, status);
  if (!operands) return status;

  TEpromBuffer image;
  if (!operands->empty()) {
    std::optional<TEpromBuffer> loaded = LoadImage(session, operands->front());
    if (!loaded) return ExitFailure;
    image = std::move(*loaded);
  } else {
    TCliJob job(session.Env(), false, false);
    TReadOutcome read = ReadChip(session.Chip(), job);
    job.ClearLine();
    if (read.failure.Failed()) return session.ReportFailure(CannotReadChip, read.failure);
    image = std::move(read.image);
  }
  // An atom list that breaks off is one of the problems listed.
  const TDecodedImage decoded = DecodeImage(image, FamilyOf(session.Layout()));
  session.Env().out << (json ? DecodeReportJson(decoded) : DecodeReportText(decoded)) << std::flush;
  return decoded.problems.empty() ? ExitSuccess : ExitFailure;
}
