// read [-o FILE]: the whole chip, as dump rows or into a file.
#include <ostream>

#include "cli_job.h"
#include "command_options.h"
#include "dump_line.h"
#include "exit_status.h"
#include "image_files.h"

int RunRead(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> output;
  TCommandOptions options(command,
                          "Reads the whole chip. Without -o it prints the rows of the window's Buffer page; with -o "
                          "it saves the image, as Intel HEX when FILE ends in .hex, else as raw bytes (- for "
                          "standard output).");
  options.Value("output", 'o', "FILE", "Save the image to FILE", output);
  bool force = false;
  options.Flag("force", 0, "Read a chip that answers like a 24C16 with the capacity chosen", force);
  int status = ExitSuccess;
  if (!options.Parse(session, words, 0, 0, status)) return status;

  THat_eeprom_ctlr& ctlr = session.Ctlr();
  {
    TCliJob job(session.Env(), false, force);
    ctlr.ReadEeprom(job);
  }
  if (!ctlr.LastError().empty()) return session.ReportFailure();
  if (output) return SaveImage(session, *output) ? ExitSuccess : ExitFailure;

  const std::shared_ptr<const TEpromBuffer> image = ctlr.Buffer();
  const TDumpRows rows = DumpRows(0, static_cast<uint32_t>(image->size()) - 1);
  std::ostream& out = session.Env().out;
  for (int64_t row = rows.first; row <= rows.stop; row += 16)
    out << DumpLine(*image, static_cast<uint32_t>(row), rows.from, rows.last) << '\n';
  out.flush();
  return ExitSuccess;
}
