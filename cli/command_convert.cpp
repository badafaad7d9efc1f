// convert IN OUT: between Intel HEX and raw, by the names.
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"

// The whole image is in memory before OUT is written, so a failed load leaves OUT untouched, and
// IN and OUT may name the same file.
int RunConvert(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TCommandOptions options(command,
                          "Reads IN and writes OUT, each raw when its name ends in .eep or .bin and Intel HEX when "
                          "it ends in .hex, .ihex or .ihx; IN of another name is read by its content, OUT of another "
                          "name is written as Intel HEX (- for standard input, or raw bytes on standard output). The "
                          "image is the size of the chip chosen with --capacity; after a shorter raw file it holds "
                          "0xFF, as an erased chip.");
  bool force = false;
  options.Flag("force", 0, "Leave out what lies beyond the capacity chosen", force);
  int status = ExitSuccess;
  // Exactly two operands are asked for, so both indexes below exist. When there are none to use,
  // Parse has set the status to return.
  const auto operands = options.Parse(session, words, 2, 2, status);
  if (!operands) return status;
  // The chip is not opened at all; the session supplies just the settings and the streams.
  const std::optional<TEpromBuffer> image = LoadWholeImage(session, (*operands)[0], force, "convert");
  if (!image) return ExitFailure;
  return SaveImage(session, *image, (*operands)[1]) ? ExitSuccess : ExitFailure;
}
