// The controller's chip operations: the image to and from the chip, through the use cases.
#include "chip_tasks.h"
#include "hat_eeprom_ctlr.h"
#include "number_text.h"

// Runs the chip operations and turns their outcomes into controller state. Begin clears the
// previous error, a free function works on FChip and returns an outcome, and Failed stores its
// failure under a fixed message. Whole-chip operations go through TakeReadOutcome and
// TakeWriteOutcome, which can also apply the outcome of a job run elsewhere. A single-byte read
// that fails returns 0, so only the last error tells it from a stored 0.
uint8_t THat_eeprom_ctlr::ReadValue(uint16_t address) {
  Begin();
  const TReadOutcome read = ReadChipBytes(*FChip, address, 1);
  FAddrValue.value() = Failed(msg::ReadValue, read.failure) ? 0 : read.image[0];
  return FAddrValue.value();
}

void THat_eeprom_ctlr::WriteValue(uint16_t address, uint8_t value) {
  Begin();
  FAddrValue.addrHi() = static_cast<uint8_t>(address >> 8);
  FAddrValue.addrLo() = static_cast<uint8_t>(address & 0xFF);
  FAddrValue.value() = value;
  Failed(msg::WriteValue, WriteChipBytes(*FChip, address, {value}).failure);
}

void THat_eeprom_ctlr::ReadArray(uint16_t address, TEpromBuffer& data, uint16_t length) {
  Begin();
  // A failed read must not leave half-stale bytes behind.
  TReadOutcome read = ReadChipBytes(*FChip, address, length);
  if (!Failed(msg::ReadArray, read.failure)) data = std::move(read.image);
}

void THat_eeprom_ctlr::WriteArray(uint16_t address, uint16_t length, const TEpromBuffer& image) {
  Begin();
  // Summed in 32 bits: 0x0FF0 + 0x20 gives 4112 and is refused for a 4096-byte image, while a
  // range ending exactly at the size passes.
  if (static_cast<uint32_t>(address) + length > image.size()) {
    Fail(msg::WriteArray, TFailureKind::FormatError,
         "Nothing written: the range " + AddressText(address) + " + " + std::to_string(length) +
             " lies beyond the image of " + std::to_string(image.size()) + " bytes.");
    return;
  }
  // The image is indexed by chip address, so the caller passes the whole image and not just the
  // slice to write.
  const std::vector<uint8_t> bytes(image.begin() + address, image.begin() + address + length);
  Failed(msg::WriteArray, WriteChipBytes(*FChip, address, bytes).failure);
}

void THat_eeprom_ctlr::ReadEeprom(TChipJob& job) { TakeReadOutcome(ReadChip(*FChip, job)); }

void THat_eeprom_ctlr::TakeReadOutcome(const TReadOutcome& outcome) {
  Begin();
  if (Failed(msg::ReadArray, outcome.failure)) return;
  // A new array, not an overwrite, so that holders of the old one keep their bytes.
  FBuffer = std::make_shared<TEpromBuffer>(outcome.image);
  ImageReplaced();
}

void THat_eeprom_ctlr::TakeWriteOutcome(const char* message, const TWriteOutcome& outcome) {
  Begin();
  // Taken before the failure is looked at, because a failed flash may already have written pages.
  FLastWriteTally = outcome.written;
  // A read-back inside a flash fails as a read.
  Failed(outcome.readBackFailed ? msg::ReadArray : message, outcome.failure);
}

// The leading :: is needed: inside the class the plain name finds this member instead.
uint32_t THat_eeprom_ctlr::RangeBytes(TFlashRange range) const { return ::RangeBytes(*FChip, *FBuffer, range); }

void THat_eeprom_ctlr::FlashEeprom(TChipJob& job, TFlashRange range) {
  // The array as it is now: the image may be replaced while the flash runs.
  const std::shared_ptr<const TEpromBuffer> image = FBuffer;
  TakeWriteOutcome(msg::WriteArray, FlashImage(*FChip, *image, job, range));
}

void THat_eeprom_ctlr::BlankEeprom(TChipJob& job) { TakeWriteOutcome(msg::BlankEeprom, EraseChip(*FChip, job)); }

bool THat_eeprom_ctlr::ChipAnswers() {
  // The byte itself does not matter; ReadValue clears the last error first, so an empty one
  // afterwards means this read succeeded.
  ReadValue(0);
  return FLastError.empty();
}
