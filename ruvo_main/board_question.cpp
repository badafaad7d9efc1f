/*
 * Builds the one message asked before a production run is opened, joining the decoded image's atom
 * types with the chip's place, the registry and, when there is one, the log.
 */
#include "board_question.h"

#include "atom_report.h"
#include "option_names.h"
#include "production_registry.h"

TMessage ProgramBoardQuestion(const TDecodedImage& image, const TChipPlace& place,
                              const std::optional<std::string>& log,
                              const std::string& registry) {
  std::string atoms;
  // The separator goes in front of later types; no rows leave the brackets empty.
  for (const TAtomRow& row : AtomRows(image)) atoms += (atoms.empty() ? "" : ", ") + row.type;
  return {TMsgKind::Question, "Program the next board with the image on screen?",
          "It is written to the EEPROM at " + EepromAddressText(place.address) + " on " + place.devicePath +
              " with the serial number and UUID of the board's own from the registry " + RegistryText(registry) +
              ", every atom kept (" + atoms + "), verified" + (log ? ", and logged in " + *log + "." : "."),
          {TMsgButton::Yes, TMsgButton::No},
          TMsgButton::Yes};
}
