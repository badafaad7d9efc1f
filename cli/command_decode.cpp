// decode [FILE] [--json | --settings [-o FILE]]: the image as the Pi reads it,
// or as the platform's settings text.
#include <ostream>

#include "settings_file_tasks.h"

#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "decode_failure.h"
#include "decode_report.h"
#include "exit_status.h"
#include "image_files.h"
#include "text_files.h"

namespace {
// Gives the exit status. The export is handed a path only when output names a real file. With no
// --output, or with StandardStream, it gets std::nullopt, and the text that comes back in
// exported.written.text is printed here instead.
int WriteSettings(TCliSession& session, const TEpromBuffer& image, const std::optional<std::string>& output,
                  const std::string& baseName) {
  // The test of output itself comes first, as an empty optional must not be dereferenced.
  const bool toFile = output && *output != StandardStream;
  const TSettingsExport exported = ExportSettings(image, baseName, toFile ? output : std::nullopt);
  // A FormatError is told by its detail alone and ends in ExitFailure. The other failures go
  // through ReportFailure, which also picks the exit status.
  if (exported.failure.kind == TFailureKind::FormatError) {
    session.Say("cannot write the settings text: " + exported.failure.detail);
    return ExitFailure;
  }
  if (exported.failure.Failed()) return session.ReportFailure("cannot write the settings text", exported.failure);
  if (!toFile) session.Env().out << exported.written.text << std::flush;
  // The list is gone through for either destination, so text printed to standard output also has
  // the files it names announced.
  for (const TSettingsFile& file : exported.written.files)
    session.Say("wrote " + file.name + ", named in the settings text.");
  return ExitSuccess;
}
}  // namespace

// Gets the image from FILE or the chip into one TEpromBuffer, then either exports it as settings
// text or decodes it into a report. The reads are told apart later only by whether file holds a
// value.
int RunDecode(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  bool json = false, settings = false, force = false;
  std::optional<std::string> output;
  TCommandOptions options(command,
                          "Decodes FILE, or the chip without one: the header, each atom with its type, offset, "
                          "length and CRC check, the vendor fields, the GPIO map and the problems the Pi would "
                          "trip over. The exit status is 0 when no problem was found; 1, with the reason on standard error, for a "
                          "file that is empty or cut short, no HAT header, or a problem found. With "
                          "--settings, the platform's settings text of the image instead, which builds the same "
                          "bytes again; a compiled overlay goes into a file beside it.");
  options.Flag("json", 0, "Print the same as one JSON object", json);
  options.Flag("settings", 0, "Print the image's settings text instead", settings);
  options.Value("output", 'o', "FILE", "With --settings: the file the text goes to, files it names beside it",
                output);
  options.Flag("force", 0, "Read a chip that answers like a 24C16 with the capacity chosen", force);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 0, 1, status);
  if (!operands) return status;
  // Both clashes are refused before the file or the chip is read.
  if (output && !settings) return session.UsageError(command.name, "decode: --output goes with --settings.");
  if (json && settings) return session.UsageError(command.name, "decode: give --json or --settings, not both.");

  TEpromBuffer image;
  // Set only when an operand was given. It then picks the headline, the TBytesOf value, the
  // argument to DecodeFailure and the name in the last message.
  std::optional<TLoadOutcome> file;
  TFailure unread;
  if (!operands->empty()) {
    file = TryLoadImage(session, operands->front());
    unread = file->failure;
    // Only the image is moved out; file->dataBytes is still needed below to decide whether the
    // text report is printed.
    image = std::move(file->image);
  } else {
    TCliJob job(session.Env(), false, force);
    TReadOutcome read = ReadChip(session.Chip(), job);
    // Comes before the failure is looked at, so the job's line is cleared on both outcomes.
    job.ClearLine();
    unread = read.failure;
    image = std::move(read.image);
  }
  if (unread.Failed()) {
    // file was assigned even when its load failed, so it still tells which headline fits.
    const char* headline = file ? CannotLoadImage : CannotReadChip;
    // A script reading the JSON gets its object, the failure in it.
    if (json) session.Env().out << DecodeFailureJson(session.FailureLine(headline, unread)) << std::flush;
    return session.ReportFailure(headline, unread);
  }
  // Returns before DecodeImage runs, so problems in the atoms do not change the exit status of
  // --settings.
  if (settings) {
    // A device or a pipe gives the files beside the text no name of their own.
    const std::string base = output && *output != StandardStream && !IsStreamFile(*output) ? *output
                             : !operands->empty() && operands->front() != StandardStream ? operands->front()
                                                                                         : std::string("eeprom");
    // The base name comes from the first that fits: the --output file, the operand, then "eeprom".
    // With "board.eep --settings -o out.txt" it is taken from out.txt, without -o from board.eep,
    // and for the chip from "eeprom".
    return WriteSettings(session, image, output, SettingsBaseName(base));
  }
  // An atom list that breaks off is one of the problems listed.
  const TDecodedImage decoded = DecodeImage(image, FamilyOf(session.Layout()));
  const TBytesOf of = file ? TBytesOf::Image : TBytesOf::Chip;
  // An empty string means no problem. The same text goes into the report, decides the exit status
  // and ends the message, so the three cannot disagree.
  const std::string failure = DecodeFailure(decoded, file ? &*file : nullptr);
  // A file with nothing in it has nothing to report but that.
  if (json)
    session.Env().out << DecodeReportJson(decoded, image, of, failure) << std::flush;
  else if (!file || file->dataBytes > 0)
    session.Env().out << DecodeReportText(decoded, of, failure) << std::flush;
  if (failure.empty()) return ExitSuccess;
  session.Say((file ? InputName(operands->front()) : session.EepromText()) + ": " + failure + ".");
  return ExitFailure;
}
