/*
 * Turns a decoded image's header state and problem list into message boxes. None of these
 * functions shows anything or changes the image: they return the message, and the caller decides
 * when to show it.
 */
#include "decode_messages.h"

#include "atom_report.h"
#include "joined_lines.h"

namespace {
const char ConfirmFlashText[] = "Confirm flash : all previous datas will be destroyed";

}  // namespace

std::optional<TMessage> DecodeReport(const TDecodedImage& decoded, const std::string& lastError) {
  // Tested before the problems: without a HAT header this one statement replaces any list of them.
  if (decoded.headerState != THeaderState::HatImage)
    return TMessage{TMsgKind::Information, HeaderStateText(decoded, TBytesOf::Chip) + ".", "Nothing in it is HAT data."};
  if (decoded.problems.empty()) return std::nullopt;
  const std::string text =
      lastError.empty() ? "The image has problems that make the Pi misread or drop it." : lastError;
  std::string detail = JoinedLines(ProblemLines(decoded));
  // This line speaks of the atoms before the error, so it is added only when the decode stopped
  // with a message of its own.
  if (!lastError.empty()) detail += "\nThe pages show the atoms decoded before it.";
  return TMessage{TMsgKind::Warning, text, detail};
}

TMessage RemoveCustomQuestion(const TheaCustom& custom) {
  const size_t bytes = custom.data.size();
  return {TMsgKind::Question,
          "Remove custom atom " + std::to_string(custom.count) + " (" + std::to_string(bytes) +
              (bytes == 1 ? " byte" : " bytes") + " of data)?",
          "The atoms after it move up one. Only the image on screen changes, until it is saved or flashed.",
          {TMsgButton::Cancel, TMsgButton::Remove},
          TMsgButton::Cancel};
}

TMessage FlashConfirmation(const TDecodedImage& image, const std::string& change) {
  // Cancel the default: Return never writes.
  TMessage confirm{TMsgKind::Warning, ConfirmFlashText, change, {TMsgButton::Cancel, TMsgButton::Flash},
                   TMsgButton::Cancel};
  // Both additions start with a line feed because they follow change in the same paragraph. An
  // image without a header gets only the first.
  if (image.headerState != THeaderState::HatImage)
    confirm.detail += "\nThe image holds no HAT data: " + HeaderStateText(image, TBytesOf::Image) + ".";
  else if (!image.problems.empty())
    confirm.detail += "\nThe image breaks rules the Pi's firmware relies on:\n" + JoinedLines(ProblemLines(image));
  return confirm;
}
