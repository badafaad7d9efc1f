// flash FILE [--range RANGE] [--fresh-uuid] [--yes] [--force]: the image onto the chip.
#include <ostream>

#include "chip_change_text.h"
#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"
#include "image_lint.h"
#include "image_uuid.h"
#include "uuid_source.h"
#include "uuid_text.h"
#include "write_protect_options.h"
#include "write_consent.h"

// Prepares the image completely, with its UUID replaced and its problems checked, before asking
// for consent and touching the chip. A refused image therefore never leads to a question.
int RunFlash(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  bool yes = false, force = false, freshUuid = false;
  // The whole chip is the default; it must be set before options.Range, which puts the current
  // value into the help text.
  TFlashRange range = frChip;
  TCommandOptions options(
      command,
      "Writes FILE to the chip: it reads the chip, writes only the pages that differ, then reads them back and "
      "compares; a chip that holds FILE already is only read. With --range content only FILE's own bytes are "
      "read, written and compared. Asks first on a terminal; without one, --yes is needed. An image with "
      "problems the Pi would trip over is refused unless --force. Ctrl-C stops after the page in progress and "
      "says what changed.");
  options.Range(range);
  options.Flag("yes", 'y', "Write without asking", yes);
  options.Flag("force", 0, "Write an image with problems or larger than the chip; answer yes to questions when there is no terminal", force);
  options.Flag("fresh-uuid", 0, "Give the image a new random UUID first, and print it", freshUuid);
  TWriteProtectOptions wpOptions;
  wpOptions.Bind(options);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  const std::optional<TWriteProtectPlan> wp = wpOptions.Plan(session, command.name, status);
  if (!wp) return status;
  const std::string& file = operands->front();
  // force is passed on because it also lets an image larger than the chip through, as the option's
  // help says.
  std::optional<TEpromBuffer> image = LoadWholeImage(session, file, force, "flash");
  if (!image) return ExitFailure;

  std::string uuidText;
  if (freshUuid) {
    const TGUID uuid = SystemUuid();
    // The layout's family goes along with the image, and the change reports back which layout it
    // found, which the printed form of the UUID depends on.
    TUuidChange change = ReplaceImageUuid(*image, uuid, FamilyOf(session.Layout()));
    if (change.failure.Failed()) {
      session.Say("No fresh UUID for " + InputName(file) + ": " + change.failure.detail);
      return ExitFailure;
    }
    // From here on the changed image takes the place of the loaded one, so the check for problems
    // and the write both see the new UUID.
    image = std::move(change.image);
    uuidText = UuidTextFor(uuid, change.layout);
  }
  // Must come after the UUID is replaced, so that the bytes checked are the bytes written.
  if (!PassesLint(session, *image, InputName(file), force)) return ExitFailure;
  const bool canAsk = CanAsk(session, file);
  // A value is the exit status of a refusal; an empty result lets the write go on.
  if (const std::optional<int> refused = RefusedWrite(session, yes, canAsk, "Overwrite " + session.EepromText() + "?"))
    return *refused;
  TWriteOutcome flashed;
  {
    // canAsk and force reach the job too, as questions can still come up during the write. The
    // block ends the job before the result is printed.
    TCliJob job(session.Env(), canAsk, force);
    flashed = UnprotectedWrite(*wp, [&] { return FlashImage(session.Chip(), *image, job, range); });
  }
  if (flashed.failure.Failed()) return session.ReportFailure(TCliSession::FlashHeadline(flashed.failure), flashed.failure);
  std::ostream& out = session.Env().out;
  // Printed only after a verified write, so a UUID on standard output is one the chip really
  // holds.
  if (freshUuid) out << "UUID " << uuidText << '\n';
  out << "Done, verified." << ChangeText(flashed.written) << std::endl;
  return ExitSuccess;
}
