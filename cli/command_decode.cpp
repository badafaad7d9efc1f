// decode [FILE] [--json]: the image as the Pi reads it.
#include <ostream>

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
  bool force = false;
  options.Flag("force", 0, "Read a chip that answers like a 24C16 with the capacity chosen", force);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 0, 1, status);
  if (!operands) return status;

  THat_eeprom_ctlr& ctlr = session.Ctlr();
  if (!operands->empty()) {
    if (!LoadImage(session, operands->front())) return ExitFailure;
  } else {
    TCliJob job(session.Env(), false, force);
    ctlr.ReadEeprom(job);
    job.ClearLine();
    if (!ctlr.LastError().empty()) return session.ReportFailure();
  }
  // An atom list that breaks off is one of the problems listed.
  ctlr.ParseAtoms();
  const TDecodedImage& decoded = ctlr.Decoded();
  session.Env().out << (json ? DecodeReportJson(decoded).Text() : DecodeReportText(decoded)) << std::flush;
  return decoded.problems.empty() ? ExitSuccess : ExitFailure;
}
