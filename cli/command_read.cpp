// read [-o FILE]: the whole chip, as dump rows or into a file.
#include <ostream>

#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "dump_line.h"
#include "exit_status.h"
#include "image_files.h"

// Reads the chip into memory in full before any output, so a failed read prints no rows and leaves
// FILE alone.
int RunRead(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> output;
  TCommandOptions options(command,
                          "Reads the whole chip. Without -o it prints the rows of the window's Buffer page; with -o "
                          "it saves the image, raw when FILE ends in .eep or .bin, else as Intel HEX (- for raw "
                          "bytes on standard output).");
  options.Value("output", 'o', "FILE", "Save the image to FILE", output);
  bool force = false;
  options.Flag("force", 0, "Read a chip that answers like a 24C16 with the capacity chosen", force);
  int status = ExitSuccess;
  if (!options.Parse(session, words, 0, 0, status)) return status;

  TReadOutcome read;
  {
    // The job never asks; force is the only way to accept a chip that raises a question.
    TCliJob job(session.Env(), false, force);
    read = ReadChip(session.Chip(), job);
  }
  if (read.failure.Failed()) return session.ReportFailure(CannotReadChip, read.failure);
  if (output) return SaveImage(session, read.image, *output) ? ExitSuccess : ExitFailure;

  // The last address is inclusive, hence the 1 taken off: 4096 bytes run from 0 to 4095.
  const TDumpRows rows = DumpRows(0, static_cast<uint32_t>(read.image.size()) - 1);
  std::ostream& out = session.Env().out;
  // Each row covers 16 addresses. row is 64 bits wide, so the step past the last row cannot wrap
  // round to 0. from and last go to every line, which lets it tell the addresses asked for from
  // the rest of its row.
  for (int64_t row = rows.first; row <= rows.stop; row += 16)
    out << DumpLine(read.image, static_cast<uint32_t>(row), rows.from, rows.last) << '\n';
  out.flush();
  return ExitSuccess;
}
