/*
 * Decodes an image before it is written, lists what is wrong with it and decides whether the write
 * may go on.
 */
#include "image_lint.h"

#include "atom_report.h"

bool PassesLint(TCliSession& session, const TEpromBuffer& image, const std::string& name, bool force) {
  // An atom list that breaks off is one of the problems listed.
  const TDecodedImage decoded = DecodeImage(image, FamilyOf(session.Layout()));
  // Only a note: a missing header does not refuse the image by itself. With an empty problem list
  // the next test still returns true.
  if (decoded.headerState != THeaderState::HatImage)
    session.Say("note: " + name + " holds no HAT data: " + HeaderStateText(decoded, TBytesOf::Image) + ".");
  if (decoded.problems.empty()) return true;
  for (const TImageProblem& problem : decoded.problems) session.Say("problem: " + problem.text);
  if (force) {
    session.Warn(name + " has problems the Pi would trip over; written all the same (--force).");
    return true;
  }
  session.Say("Nothing was written: " + name + " has problems the Pi would trip over (--force writes it anyway).");
  return false;
}
