/*
 * Words what a write did to the chip, from the tally or the count the caller hands over; nothing
 * here touches the chip. The sentences on what changed begin with a space, ready to follow a
 * failure's own text, while the others stand alone.
 */
#include "chip_change_text.h"

#include "number_text.h"
#include "option_names.h"

namespace {
std::string Bytes(uint64_t count) { return CountText(count) + (count == 1 ? " byte" : " bytes"); }
}  // namespace

std::string ChangeText(const TWriteTally& written) {
  // Returns before first and last are used: with no page written they bound nothing.
  if (written.pages == 0) return " The chip was not changed.";
  return " The chip was changed: " + CountText(written.pages) + (written.pages == 1 ? " page (" : " pages (") +
         Bytes(written.bytes) + ") from " + AddressText(written.first) + " to " + AddressText(written.last) +
         (written.pages == 1 ? " was written." : " were written.");
}

std::string HeldChangeText(uint32_t changedBytes) {
  // Zero can follow pages that were sent: a write-protected chip acknowledges them and keeps none.
  if (changedBytes == 0) return " The chip holds what it held before: not a byte was changed.";
  return " The chip now holds " + Bytes(changedBytes) + " other than it held before.";
}

std::string StoppedText(const char* operation) { return std::string("The ") + operation + " was stopped."; }

std::string StoppedReadText() { return "The chip read was stopped: the image was not changed."; }

std::string WrapQuestion(TEpromCapacity seen, TEpromCapacity chosen) {
  // The length of the repeat is the whole size of the part seen.
  return "The chip's contents repeat every " + CountText(CapacityBytes[seen]) + " bytes: it may be a " +
         PartName(seen) + ", smaller than the " + PartName(chosen) +
         " chosen; flashing would wrap around and overwrite its start. Flash anyway?";
}

std::string DeclinedWrapText() {
  return "The flash was not started: the chip may be smaller than the size chosen.";
}

std::string DeclinedWritesText(const char* operation) {
  return std::string("The ") + operation + " was not started: not a byte was written.";
}
