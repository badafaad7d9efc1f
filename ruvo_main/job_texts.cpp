/*
 * Words what the window says about a chip job: its name, progress, result and the questions around
 * it, and works out how full the progress bar is. The functions keep no state; each builds its
 * text from the job kind, tally or counts passed in. WritesChip decides both how the bar is
 * divided and whether quitting waits for a page.
 */
#include "job_texts.h"

#include <algorithm>

#include "number_text.h"
#include "option_names.h"

std::string CommandName(TJobKind kind) {
  switch (kind) {
    case TJobKind::Load: return "Load Eeprom";
    case TJobKind::Flash: return "Flash Eeprom";
    case TJobKind::Verify: return "Verify Eeprom";
    case TJobKind::Blank: return "Blank Eeprom";
    case TJobKind::Program: return "Program next board";
  }
  return "";
}

namespace {
// Shares of a flash or erase: the writes take longest, the read before and the verify after less.
struct TSlice {
  double start, width;
};
// Each slice starts where the one before ends and the widths add up to 1, so the bar does not jump
// back between phases. A kind that writes nothing gives the whole bar to the phase it reports.
TSlice SliceOf(TJobKind kind, TChipPhase phase) {
  if (!WritesChip(kind)) return {0.0, 1.0};
  switch (phase) {
    case TChipPhase::Reading: return {0.0, 0.2};
    case TChipPhase::Writing: return {0.2, 0.6};
    case TChipPhase::Verifying: return {0.8, 0.2};
  }
  return {0.0, 1.0};
}
}  // namespace

std::string ProgressName(TJobKind kind) {
  switch (kind) {
    case TJobKind::Load: return "Load progress";
    case TJobKind::Flash: return "Flash progress";
    case TJobKind::Verify: return "Verify progress";
    case TJobKind::Blank: return "Blank progress";
    case TJobKind::Program: return "Board progress";
  }
  return "";
}

std::string ProgressText(const TJobProgress& progress) {
  return std::string(PhaseWord(progress.phase)) + " " + CountText(progress.done) + " of " +
         CountText(progress.total) + " bytes";
}

// A flash that has written 1024 of 4096 bytes stands at 0.2 + 0.6 * 0.25 = 0.35. A total of 0
// counts as a finished phase, which also avoids dividing by zero.
double ProgressFraction(TJobKind kind, const TJobProgress& progress) {
  const TSlice slice = SliceOf(kind, progress.phase);
  const double within = progress.total == 0 ? 1.0 : std::min(1.0, double(progress.done) / progress.total);
  return slice.start + slice.width * within;
}

// The address range is read only when pages were written. Any kind but Blank gets the flash
// wording.
std::string DoneDetail(TJobKind kind, const TWriteTally& tally) {
  const std::string pages = std::to_string(tally.pages) + (tally.pages == 1 ? " page" : " pages");
  if (kind == TJobKind::Blank)
    return tally.pages == 0 ? "The chip was blank already: nothing was written."
                            : "The chip is erased: " + pages + " set to 0xFF and verified.";
  if (tally.pages == 0) return "The chip already holds the image: nothing was written.";
  return pages + " written and verified (" + CountText(tally.bytes) + " bytes, " + AddressText(tally.first) + "–" +
         AddressText(tally.last) + ").";
}

// Has no wording for an empty plan, unlike DoneDetail, so planned needs at least one page.
std::string FlashChangeText(const TChipPlace& place, uint32_t pageBytes, const TWriteTally& planned) {
  return "On " + place.devicePath + " at " + EepromAddressText(place.address) + ", " + std::to_string(planned.pages) +
         (planned.pages == 1 ? " page" : " pages") + " of " + std::to_string(pageBytes) + " bytes " +
         (planned.pages == 1 ? "differs" : "differ") + ", " + AddressText(planned.first) + "–" +
         AddressText(planned.last) + "; the rest of the chip stays as it is.";
}

std::string EraseQuestion(TEpromCapacity capacity, const TChipPlace& place) {
  return std::string("Erase the whole ") + PartName(capacity) + " on " + place.devicePath + " at " +
         EepromAddressText(place.address) + "?";
}

std::string StoppedText(TJobKind kind) {
  return kind == TJobKind::Blank ? "The erase was stopped." : "The flash was stopped.";
}

// A Flash asks to stop "after the page in progress"; a Load or Verify leaves those words out.
std::string QuitQuestion(TJobKind kind) {
  return std::string(CommandName(kind)) + " is running. Stop it" +
         (WritesChip(kind) ? " after the page in progress" : "") + " and quit?";
}

std::string BoardStatusText(const std::string& serial, bool passed, bool recorded, const TProductionCounts& counts) {
  // A failed board reads "failed" whatever recorded says, as passed is tested first.
  const char* result = !passed    ? " failed; "
                       : recorded ? " written and verified; "
                                  : " written and verified, not recorded; ";
  // With counts of 5, 1 and 1 the line ends "5 good, 1 failed, 1 passed, not recorded"; the last
  // part is dropped at zero.
  return "Board " + serial + result + std::to_string(counts.passed) + " good, " + std::to_string(counts.failed) +
         " failed" +
         (counts.passedUnrecorded ? ", " + std::to_string(counts.passedUnrecorded) + " passed, not recorded" : "");
}
