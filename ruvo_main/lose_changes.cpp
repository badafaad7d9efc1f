/*
 * Words the question asked before changes are dropped and turns the answer into a yes or no for
 * the command that asked.
 */
#include "lose_changes.h"

#include <string>

namespace {
const char* Opening(TChangeLoser by) {
  switch (by) {
    case TChangeLoser::Quit: return "Quit Zorvane";
    case TChangeLoser::OpenFile: return "Open a file";
    case TChangeLoser::LoadEeprom: return "Load the chip's image";
    case TChangeLoser::ImportSettings: return "Import settings";
    case TChangeLoser::InitAtoms: return "Init atoms";
  }
  // Reached only by a value outside the enum, since each named one returns above.
  return "";
}
}  // namespace

TMessage LoseChangesQuestion(TChangeLoser by) {
  const bool typed = by == TChangeLoser::InitAtoms;
  return {TMsgKind::Question,
          std::string(Opening(by)) + (typed ? " and lose the values typed?" : " and lose the changes?"),
          typed ? "Init atoms puts a new board's values in the Vendor page's boxes."
                : "The image on screen has changes not saved to a file nor flashed to the chip.",
          {TMsgButton::Cancel, TMsgButton::Discard},
          TMsgButton::Cancel};
}

// With nothing changed no box appears. Closing the box counts as Cancel, because only Discard
// gives true.
bool MayLoseChanges(TDialogs& dialogs, bool changed, TChangeLoser by) {
  return !changed || dialogs.ShowMessage(LoseChangesQuestion(by)) == TMsgButton::Discard;
}
