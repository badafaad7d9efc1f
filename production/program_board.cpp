/*
 * Takes one board from allocation to recorded result. The registry's row comes first, so its
 * serial, MACs and UUID are taken before the chip is touched; BoardImage then puts them into a
 * copy of the image, which is flashed with the write-protect line driven. Once a board is
 * allocated, every handled failure still passes through Finish.
 */
#include "program_board.h"

#include "custom_atom_placement.h"
#include "custom_command.h"
#include "custom_template.h"
#include "image_digest.h"
#include "image_uuid.h"
#include "production_log.h"
#include "uuid_text.h"

namespace {
// The image with the board's UUID and custom atom; throws TBoardDataError.
TEpromBuffer BoardImage(const TEpromBuffer& image, const TBoardData& data, const TBoardPlan& plan,
                        std::string& uuidText) {
  const TUuidChange change = ReplaceImageUuid(image, data.uuid, plan.fallback);
  if (!change.failure.empty()) throw TBoardDataError(change.failure);
  // The layout that the UUID change found decides how the UUID is written, so this has to follow
  // it.
  uuidText = UuidTextFor(data.uuid, change.layout);
  if (!plan.custom.Any()) return change.image;
  std::vector<uint8_t> atom;
  if (!plan.custom.templateText.empty()) {
    const std::string text = FillCustomTemplate(plan.custom.templateText, data);
    atom.assign(text.begin(), text.end());
  } else {
    atom = RunCustomCommand(plan.custom.command, data);
  }
  // Works on the image that already has the UUID, so both changes end up in the result.
  const TImageEdit edit = PlaceCustomAtom(change.image, atom, plan.custom.index, change.layout);
  if (!edit.failure.empty()) throw TBoardDataError(edit.failure);
  return edit.image;
}

TBoardData DataOf(const TBoardRecord& board, std::time_t when) {
  TBoardData data;
  data.serial = board.serial;
  data.macs = board.macs;
  data.uuid = ParseUuidText(board.uuid).value_or(TGUID{});
  data.when = when;
  return data;
}
}  // namespace

TBoardOutcome ProgramBoard(THat_eeprom_ctlr& ctlr, const TEpromBuffer& image, TProductionRegistry& registry,
                           const TBoardPlan& plan, TChipJob& job) {
  TBoardOutcome outcome;
  try {
    outcome.board = registry.Allocate(plan.allocation);
    outcome.allocated = true;
  } catch (const TRegistryError& error) {
    outcome.failure = error.what();
    outcome.stopRun = true;
    // Nothing was allocated, so there is no row to finish.
    return outcome;
  }
  // The canonical form stands in case BoardImage throws before it has the layout's form.
  outcome.uuidText = outcome.board.uuid;
  TEpromBuffer written;
  try {
    written = BoardImage(image, DataOf(outcome.board, plan.allocation.when), plan, outcome.uuidText);
    // Driven from here to the end of the verify; released on every way out.
    std::unique_ptr<TGpioHold> unprotected;
    if (plan.writeProtect) unprotected = Unprotect(*plan.gpio, *plan.writeProtect);
    ctlr.SetImage(written);
    ctlr.FlashEeprom(job);
    // A flash that fails leaves failure empty and stopRun false, so the run may go on with the
    // next board.
    outcome.passed = ctlr.LastError().empty();
  } catch (const TBoardDataError& error) {
    outcome.failure = error.what();
    outcome.stopRun = true;
  } catch (const TGpioError& error) {
    outcome.failure = error.what();
    outcome.stopRun = true;
  }
  outcome.board.result = outcome.passed ? BoardPassed : BoardFailed;
  try {
    // written is empty when BoardImage threw, and the digest is then recorded as empty text; after
    // a failed flash it is still the digest of the image meant for the board.
    registry.Finish(outcome.board.id, outcome.board.result, written.empty() ? "" : ImageSha256(written));
  } catch (const TRegistryError& error) {
    outcome.failure = std::string(error.what()) + " Board " + outcome.board.serial + " " + outcome.board.result +
                      " but is not recorded as such.";
    outcome.stopRun = true;
  }
  return outcome;
}
