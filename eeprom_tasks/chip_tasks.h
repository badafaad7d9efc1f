// The use cases on the chip. Each works on the chip access it is given, alone,
// for as long as it runs; reports progress to job and stops at the next page or
// read piece when job asks it to (kind Cancelled). The chip access's place and
// capacity say where the chip is and which part it is.
#pragma once

#include <cstdint>
#include <vector>

#include "chip_access.h"
#include "chip_job.h"
#include "failure.h"
#include "flash_range.h"
#include "hat_types.h"
#include "image_difference.h"
#include "write_outcome.h"

struct TReadOutcome {
  TFailure failure;
  TEpromBuffer image;  // the whole chip; empty on failure
};

struct TVerifyOutcome {
  TFailure failure;  // VerifyMismatch when they differ
  TImageDifference difference;
};

// The whole chip.
TReadOutcome ReadChip(TChipAccess& chip, TChipJob& job);
// The bytes from address 0 that range covers: the whole chip, or image's content
// (its header's eeplen) rounded up to whole pages of the size in use.
uint32_t RangeBytes(const TChipAccess& chip, const TEpromBuffer& image, TFlashRange range);
// Brings the chip to image (the chip's size) over range: reads it, asks job
// before writing onto a chip whose contents repeat like a smaller part's (when
// askOnWrap), and with showWrites asks job to confirm the pages that differ;
// writes them and reads them back. Succeeds only when they match; a chip that
// holds them already is neither written nor read again, and nothing is asked.
// A question answered no is kind Declined. The outcome says what was written
// either way.
TWriteOutcome FlashImage(TChipAccess& chip, const TEpromBuffer& image, TChipJob& job, TFlashRange range = frChip,
                         bool askOnWrap = true, bool showWrites = false);
// The same with 0xFF throughout, and no question: a blank chip of any size is blank.
TWriteOutcome EraseChip(TChipAccess& chip, TChipJob& job);
// Reads the chip and compares it with expected, byte for byte over range: the
// content range covers the image's own bytes exactly, not whole pages.
TVerifyOutcome VerifyChip(TChipAccess& chip, const TEpromBuffer& expected, TChipJob& job, TFlashRange range = frChip);

// Single transfers, for the facade's byte operations and the jig's presence probe.
TReadOutcome ReadChipBytes(TChipAccess& chip, uint32_t address, uint32_t length);
// Whether a chip acknowledges at the place, found without writing a byte; the
// failure only when the device cannot be used.
struct TPresence {
  bool answers = false;
  TFailure failure;
};
TPresence ChipPresence(TChipAccess& chip);
// Writes bytes from address on and waits for the chip's write cycle.
TWriteOutcome WriteChipBytes(TChipAccess& chip, uint32_t address, const std::vector<uint8_t>& bytes);
