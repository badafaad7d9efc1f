// flash FILE [--fresh-uuid] [--yes] [--force]: the image onto the chip.
#include <ostream>

#include "cli_job.h"
#include "command_options.h"
#include "device_errors.h"
#include "exit_status.h"
#include "image_files.h"
#include "image_lint.h"
#include "image_uuid.h"
#include "uuid_source.h"
#include "uuid_text.h"
#include "write_consent.h"

int RunFlash(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  bool yes = false, force = false, freshUuid = false;
  TCommandOptions options(
      command,
      "Writes FILE to the chip: only the 16-byte pages that differ, then the whole chip is read back and "
      "compared. Asks first on a terminal; without one, --yes is needed. An image with problems the Pi would "
      "trip over is refused unless --force. Ctrl-C stops after the page in progress and says what changed.");
  options.Flag("yes", 'y', "Write without asking", yes);
  options.Flag("force", 0, "Write an image with problems or larger than the chip; answer yes to questions when there is no terminal", force);
  options.Flag("fresh-uuid", 0, "Give the image a new random UUID first, and print it", freshUuid);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  const std::string& file = operands->front();
  if (!LoadWholeImage(session, file, force, "flash")) return ExitFailure;

  THat_eeprom_ctlr& ctlr = session.Ctlr();
  std::string uuidText;
  if (freshUuid) {
    const TGUID uuid = SystemUuid();
    const TUuidChange change = ReplaceImageUuid(*ctlr.Buffer(), uuid, FamilyOf(session.Layout()));
    if (!change.failure.empty()) {
      session.Say("No fresh UUID for " + InputName(file) + ": " + change.failure);
      return ExitFailure;
    }
    ctlr.SetImage(change.image);
    uuidText = UuidTextFor(uuid, change.layout);
  }
  if (!PassesLint(session, InputName(file), force)) return ExitFailure;
  const bool canAsk = CanAsk(session, file);
  if (const std::optional<int> refused = RefusedWrite(session, yes, canAsk, "Overwrite " + session.EepromText() + "?"))
    return *refused;
  {
    TCliJob job(session.Env(), canAsk, force);
    ctlr.FlashEeprom(job);
  }
  if (!ctlr.LastError().empty()) return session.ReportFailure();
  std::ostream& out = session.Env().out;
  if (freshUuid) out << "UUID " << uuidText << '\n';
  out << "Done, verified." << DescribeChange(ctlr.LastWriteTally()) << std::endl;
  return ExitSuccess;
}
