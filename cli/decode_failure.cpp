/*
 * Picks the one sentence that explains a failed decode, testing the causes from the most basic to
 * the most detailed and returning at the first that applies.
 */
#include "decode_failure.h"

#include "atom_report.h"

namespace {
std::string LowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}
}  // namespace

std::string DecodeFailure(const TDecodedImage& decoded, const TLoadOutcome* file) {
  if (file && file->dataBytes == 0) return "the file is empty";
  if (decoded.headerState != THeaderState::HatImage) {
    const std::string text = HeaderStateText(decoded, file ? TBytesOf::Image : TBytesOf::Chip);
    const std::string noHeader = "No HAT header";
    // A text that already opens with "No HAT header" is only lowered; another, say "Blank chip",
    // becomes "no HAT header: blank chip".
    return LowerFirst(text.compare(0, noHeader.size(), noHeader) == 0 ? text : noHeader + ": " + LowerFirst(text));
  }
  // The bytes a cut file lacks read as an erased chip's 0xFF: only its end shows the cut.
  const uint32_t length = decoded.atoms.header.eeplen;
  // With data ending at 90 and a stated length of 120, this returns before the problems are
  // counted.
  if (file && file->dataEnd < length)
    return "the file ends at byte " + std::to_string(file->dataEnd) + "; the image says " + std::to_string(length);
  const size_t count = decoded.problems.size();
  if (count == 0) return "";
  return "the Pi would trip over " + std::to_string(count) + (count == 1 ? " problem" : " problems") +
         ", the first: " + decoded.problems.front().text;
}
