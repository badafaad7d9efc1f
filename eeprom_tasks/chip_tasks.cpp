/*
 * Carries out reads, verifies, flashes and erases through a chip access, and turns what it throws
 * into an outcome the caller can inspect. Flash and erase share one path: read the chip, stop if
 * it already matches, ask what has to be asked, write, read back and compare. The tally of written
 * pages is filled while the write runs, so a failure halfway can still say what reached the chip.
 * The single transfers at the end do without that path and without the caller's job.
 */
#include "chip_tasks.h"

#include <algorithm>
#include <optional>

#include "attempt.h"
#include "capacity_wrap.h"
#include "chip_addressing.h"
#include "chip_change_text.h"
#include "image_content.h"
#include "option_names.h"
#include "page_wrap.h"

namespace {
uint32_t ChipBytes(const TChipAccess& chip) { return CapacityBytes[chip.Capacity()]; }

// A failure after the first write: a stop says the operation was stopped, any
// other adds what reached the chip so far.
TFailure AfterWrites(TFailure failure, const char* operation, const TWriteTally& written) {
  // Only the detail is replaced; the kind stays Cancelled, so callers can still tell a stop from a
  // fault.
  if (failure.kind == TFailureKind::Cancelled) failure.detail = StoppedText(operation);
  failure.change = ChangeText(written);
  // Part of a page went out: "not changed" would not be true.
  if (failure.chip == TChipState::Unknown)
    failure.change = (written.pages == 0 ? std::string(" No page was written whole.") : failure.change) +
                     " The page it failed on may hold part of its bytes.";
  // The failure speaks for the page it happened on. If three pages went out and the fourth was
  // refused untouched, the chip as a whole has changed. Unknown is left as it is, since it says
  // less than Changed.
  if (failure.chip == TChipState::Unchanged && written.pages > 0) failure.chip = TChipState::Changed;
  failure.written = written;
  return failure;
}

// Builds the failure for a read-back that differs, with the likeliest causes as hints. It leaves
// written, chip and change to the caller, which has the contents from before the write.
TFailure Mismatch(const TChipAccess& chip, const TImageDifference& difference, const uint8_t* image,
                  const uint8_t* back, uint32_t length) {
  TFailure failure;
  failure.kind = TFailureKind::VerifyMismatch;
  failure.devicePath = chip.Place().devicePath;
  failure.address = chip.Place().address;
  failure.detail = "Verify failed: " + DifferenceText(difference, "wrote", "read");
  const uint32_t pageBytes = PageBytes(chip.Capacity(), chip.PageSize());
  // Tried first, because this pattern names its cause. A chip with 16-byte pages that is sent 32
  // bytes in one page write puts bytes 16 to 31 over bytes 0 to 15, so the page starts with its
  // own last 16 bytes. The general causes below are then not offered.
  if (const std::optional<uint32_t> smaller = WrappedPageBytes(image, back, length, pageBytes)) {
    const std::string bytes = std::to_string(*smaller);
    failure.detail += " Each page written starts with its own last " + bytes + " bytes: the chip's pages are " +
                      bytes + " bytes, not " + std::to_string(pageBytes) + ".";
    failure.pageBytes = *smaller;
    failure.hints.push_back(THint::ChoosePageSize);
    return failure;
  }
  // With ec16 chosen, a smaller part is not offered as a cause, neither in the text nor as a hint.
  const bool mayWrap = chip.Capacity() != ec16;
  failure.detail += " The chip may be write-protected" +
                    (mayWrap ? std::string(", or smaller than the ") + PartName(chip.Capacity()) +
                                   " chosen and wrapping around."
                             : ".");
  failure.hints.push_back(THint::WriteProtect);
  if (mayWrap) failure.hints.push_back(THint::ChooseCapacity);
  return failure;
}

// How flash and erase bring the chip's first length bytes to image's. A chip that
// holds them already is not written, and the first read is its verify.
// operation names it in the messages.
TWriteOutcome RewriteChip(TChipAccess& chip, const TEpromBuffer& image, uint32_t length, const char* operation,
                          bool askOnWrap, bool showWrites, TChipJob& job) {
  TWriteOutcome outcome;
  TEpromBuffer held(length);
  // A failure here comes before any write, so the empty tally makes the message say that the chip
  // was not changed.
  if (TFailure failure = Attempt([&] { chip.Read(0, length, held.data(), job, TChipPhase::Reading); });
      failure.Failed()) {
    outcome.failure = AfterWrites(std::move(failure), operation, outcome.written);
    return outcome;
  }
  // Reads length bytes from image too, so image must hold at least that many.
  if (std::equal(held.begin(), held.end(), image.begin())) {
    outcome.readBack = std::move(held);
    return outcome;
  }
  // Both questions come before the first write, so a no leaves the chip as it was.
  if (askOnWrap) {
    const std::optional<TEpromCapacity> seen = WrappedCapacity(held.data(), length);
    if (seen && !job.Confirm(WrapQuestion(*seen, chip.Capacity()))) {
      outcome.failure = FailureOf(TFailureKind::Declined, DeclinedWrapText());
      outcome.failure.change = ChangeText(outcome.written);
      return outcome;
    }
  }
  // The plan is made against held, the same contents WritePages gets below, so what is confirmed
  // and what is written start from the same comparison.
  if (showWrites && !job.ConfirmWrites(chip.PlannedWrites(0, image.data(), length, held.data()))) {
    outcome.failure = FailureOf(TFailureKind::Declined, DeclinedWritesText(operation));
    outcome.failure.change = ChangeText(outcome.written);
    return outcome;
  }
  // outcome.written is passed by reference and keeps its count when WritePages throws.
  if (TFailure failure = Attempt([&] {
        chip.WritePages(0, image.data(), length, job, outcome.written, held.data());
      });
      failure.Failed()) {
    outcome.failure = AfterWrites(std::move(failure), operation, outcome.written);
    return outcome;
  }
  TEpromBuffer back(length);
  TFailure failure = Attempt([&] { chip.Read(0, length, back.data(), job, TChipPhase::Verifying); });
  if (failure.Failed()) {
    // A stop is no read-back failure: readBackFailed stays false, and AfterWrites gives it its own
    // text.
    if (failure.kind != TFailureKind::Cancelled) {
      failure.detail = "Reading the chip back failed: " + failure.detail;
      outcome.readBackFailed = true;
    }
    outcome.failure = AfterWrites(std::move(failure), operation, outcome.written);
    return outcome;
  }
  const TImageDifference difference = CompareImages(image.data(), back.data(), length);
  // Kept before the comparison is judged, so a mismatch also returns what the chip holds. It is a
  // copy because back is still compared below.
  outcome.readBack = back;
  if (difference.count > 0) {
    outcome.failure = Mismatch(chip, difference, image.data(), back.data(), length);
    outcome.failure.written = outcome.written;
    // A write-protected chip acknowledges every page and keeps none of them;
    // a wrapping one changes more than was written.
    const uint32_t changed = CompareImages(held.data(), back.data(), length).count;
    // Judged by the contents before and after, not by the pages sent.
    outcome.failure.chip = changed == 0 ? TChipState::Unchanged : TChipState::Changed;
    outcome.failure.change = HeldChangeText(changed);
  }
  return outcome;
}
}  // namespace

TReadOutcome ReadChip(TChipAccess& chip, TChipJob& job) {
  TReadOutcome outcome;
  TEpromBuffer image(ChipBytes(chip));
  outcome.failure = Attempt([&] { chip.Read(0, static_cast<uint32_t>(image.size()), image.data(), job, TChipPhase::Reading); });
  if (outcome.failure.kind == TFailureKind::Cancelled) outcome.failure.detail = StoppedReadText();
  // Moved out only on success, so a read that broke off never passes for an image.
  if (!outcome.failure.Failed()) outcome.image = std::move(image);
  return outcome;
}

uint32_t RangeBytes(const TChipAccess& chip, const TEpromBuffer& image, TFlashRange range) {
  const uint32_t size = ChipBytes(chip);
  if (range == frChip) return size;
  const uint32_t page = PageBytes(chip.Capacity(), chip.PageSize());
  // Rounds up to whole pages: 100 content bytes with 32-byte pages give (100 + 31) / 32 * 32 =
  // 128. The chip's size caps the result.
  return std::min(size, (ImageContentBytes(image) + page - 1) / page * page);
}

TWriteOutcome FlashImage(TChipAccess& chip, const TEpromBuffer& image, TChipJob& job, TFlashRange range,
                         bool askOnWrap, bool showWrites) {
  return RewriteChip(chip, image, RangeBytes(chip, image, range), "flash", askOnWrap, showWrites, job);
}

TWriteOutcome EraseChip(TChipAccess& chip, TChipJob& job) {
  // The image is as long as the chip, so the comparison in RewriteChip covers every byte, and a
  // chip that is already blank is not written.
  return RewriteChip(chip, TEpromBuffer(ChipBytes(chip), 0xFF), ChipBytes(chip), "erase", false, false, job);
}

TVerifyOutcome VerifyChip(TChipAccess& chip, const TEpromBuffer& expected, TChipJob& job, TFlashRange range) {
  TVerifyOutcome outcome;
  // The content range compares the image's own bytes, never the padding of its last page.
  const uint32_t length =
      range == frContent ? std::min(ChipBytes(chip), ImageContentBytes(expected)) : RangeBytes(chip, expected, range);
  TEpromBuffer image = expected;
  // Brings the copy to exactly length: a shorter image is filled with 0xFF, the value of erased
  // bytes, and a longer one is cut, so CompareImages stays within both buffers.
  image.resize(length, 0xFF);
  TEpromBuffer back(length);
  outcome.failure = Attempt([&] { chip.Read(0, length, back.data(), job, TChipPhase::Verifying); });
  if (outcome.failure.kind == TFailureKind::Cancelled) outcome.failure.detail = StoppedReadText();
  if (outcome.failure.Failed()) return outcome;
  outcome.difference = CompareImages(image.data(), back.data(), length);
  if (outcome.difference.count > 0) {
    outcome.failure.kind = TFailureKind::VerifyMismatch;
    outcome.failure.devicePath = chip.Place().devicePath;
    outcome.failure.address = chip.Place().address;
    outcome.failure.detail = DifferenceText(outcome.difference, "image", "chip");
  }
  return outcome;
}

TReadOutcome ReadChipBytes(TChipAccess& chip, uint32_t address, uint32_t length) {
  TReadOutcome outcome;
  TEpromBuffer bytes(length);
  outcome.failure = Attempt([&] { chip.Read(address, length, bytes.data(), NoChipJob(), TChipPhase::Reading); });
  if (!outcome.failure.Failed()) outcome.image = std::move(bytes);
  return outcome;
}

TPresence ChipPresence(TChipAccess& chip) {
  TPresence presence;
  // answers stays false when the probe throws, so read failure first: false without a failure
  // means that no chip acknowledged.
  presence.failure = Attempt([&] { presence.answers = chip.Acknowledges(); });
  return presence;
}

// Neither reads the chip first nor verifies afterwards, unlike FlashImage.
TWriteOutcome WriteChipBytes(TChipAccess& chip, uint32_t address, const std::vector<uint8_t>& bytes) {
  TWriteOutcome outcome;
  outcome.failure = Attempt([&] {
    chip.WritePages(address, bytes.data(), static_cast<uint32_t>(bytes.size()), NoChipJob(), outcome.written);
    // Inside the same attempt, so a failure while waiting is reported together with the pages
    // already sent.
    chip.AwaitWriteCycle();
  });
  if (outcome.failure.Failed()) outcome.failure = AfterWrites(std::move(outcome.failure), "write", outcome.written);
  return outcome;
}
