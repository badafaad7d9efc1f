// convert IN OUT: between Intel HEX and raw, by the names.
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"

int RunConvert(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TCommandOptions options(command,
                          "Reads IN and writes OUT, each as Intel HEX when its name ends in .hex, else as raw "
                          "bytes (- for standard input or output). The image is the size of the chip chosen "
                          "with --capacity; after a shorter raw file it holds 0xFF, as an erased chip.");
  bool force = false;
  options.Flag("force", 0, "Leave out what lies beyond the capacity chosen", force);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 2, 2, status);
  if (!operands) return status;
  if (!LoadWholeImage(session, (*operands)[0], force, "convert")) return ExitFailure;
  return SaveImage(session, (*operands)[1]) ? ExitSuccess : ExitFailure;
}
