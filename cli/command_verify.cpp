// verify FILE: does the chip hold FILE?
#include <ostream>

#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"
#include "number_text.h"

int RunVerify(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TCommandOptions options(command,
                          "Reads the whole chip and compares it with FILE. The exit status is 0 when they are "
                          "equal, 1 when they differ; then the first differing address and the count are given.");
  bool force = false;
  options.Flag("force", 0, "Compare the part of a larger file that fits; read a chip that answers like a 24C16", force);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  const std::string& file = operands->front();
  if (!LoadWholeImage(session, file, force, "verify")) return ExitFailure;

  THat_eeprom_ctlr& ctlr = session.Ctlr();
  const std::shared_ptr<const TEpromBuffer> expected = ctlr.Buffer();
  {
    TCliJob job(session.Env(), false, force);
    ctlr.ReadEeprom(job);
  }
  if (!ctlr.LastError().empty()) return session.ReportFailure();
  const TEpromBuffer& chip = *ctlr.Buffer();
  uint32_t differing = 0, first = 0;
  for (uint32_t a = 0; a < chip.size(); ++a)
    if (chip[a] != (*expected)[a] && differing++ == 0) first = a;
  if (differing > 0) {
    session.Say("The chip differs from " + InputName(file) + ": " + CountText(differing) +
                (differing == 1 ? " byte differs" : " bytes differ") + ", the first at address " + AddressText(first) +
                " (file " + HexByteText((*expected)[first]) + ", chip " + HexByteText(chip[first]) + ").");
    return ExitFailure;
  }
  session.Env().out << "The chip holds " << InputName(file) << "." << std::endl;
  return ExitSuccess;
}
