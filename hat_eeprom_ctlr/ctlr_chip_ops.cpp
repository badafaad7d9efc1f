// The controller's chip operations: the image to and from the chip.
#include "capacity_wrap.h"
#include "chip_error.h"
#include "device_errors.h"
#include "hat_eeprom_ctlr.h"
#include "number_text.h"
#include "operation_failure.h"

namespace {
// One step of a write: a stop says the operation was stopped, any other
// failure adds what was written so far.
template <typename TStep>
void RewriteStep(const char* operation, const TWriteTally& tally, TStep step) {
  try {
    step();
  } catch (const TChipError& failure) {
    if (failure.kind == TChipErrorKind::Cancelled) throw TChipError(failure.kind, DescribeStoppedWrite(operation, tally));
    throw TChipError(failure.kind, failure.what() + DescribeChange(tally));
  }
}

// How flash and erase bring the whole chip to image: read it, write the pages
// that differ, read it all back. operation names it in the messages.
void RewriteChip(TChipAccess& chip, const TEpromBuffer& image, const char* operation, bool askOnWrap, TChipJob& job,
                 TWriteTally& tally) {
  const auto length = static_cast<uint32_t>(image.size());
  TEpromBuffer held(length);
  RewriteStep(operation, tally, [&] { chip.Read(0, length, held.data(), job, TChipPhase::Reading); });
  if (askOnWrap && held != image) {
    const std::optional<TEpromCapacity> seen = WrappedCapacity(held.data(), length);
    if (seen && !job.Confirm(WrapQuestion(*seen, chip.Capacity())))
      throw TChipError(TChipErrorKind::Declined, DescribeDeclinedWrap());
  }
  RewriteStep(operation, tally, [&] { chip.WritePages(0, image.data(), length, job, tally, held.data()); });
  try {
    chip.Verify(image.data(), length, job, held.data());
  } catch (const TChipError& failure) {
    if (failure.kind == TChipErrorKind::Cancelled) throw TChipError(failure.kind, DescribeStoppedWrite(operation, tally));
    if (failure.kind == TChipErrorKind::VerifyMismatch) throw;
    throw TOperationFailure(KindOf(failure.kind),
                            std::string("Reading the chip back failed: ") + failure.what() + DescribeChange(tally),
                            msg::ReadArray);
  }
}
}  // namespace

uint8_t THat_eeprom_ctlr::ReadValue(uint16_t address) {
  FAddrValue.value() = 0;
  Guarded(msg::ReadValue, [&] { FChip.Read(address, 1, &FAddrValue.value(), NoChipJob(), TChipPhase::Reading); });
  return FAddrValue.value();
}

void THat_eeprom_ctlr::WriteValue(uint16_t address, uint8_t value) {
  Guarded(msg::WriteValue, [&] {
    FAddrValue.addrHi() = static_cast<uint8_t>(address >> 8);
    FAddrValue.addrLo() = static_cast<uint8_t>(address & 0xFF);
    FAddrValue.value() = value;
    TWriteTally tally;
    FChip.WritePages(address, &FAddrValue.value(), 1, NoChipJob(), tally);
    FChip.AwaitWriteCycle();
  });
}

void THat_eeprom_ctlr::ReadArray(uint16_t address, TEpromBuffer& data, uint16_t length) {
  Guarded(msg::ReadArray, [&] {
    // Into a fresh array: a failed read must not leave half-stale bytes behind.
    TEpromBuffer fresh(length);
    FChip.Read(address, length, fresh.data(), NoChipJob(), TChipPhase::Reading);
    data = std::move(fresh);
  });
}

void THat_eeprom_ctlr::WriteArray(uint16_t address, uint16_t length, const TEpromBuffer& image) {
  Guarded(msg::WriteArray, [&] {
    if (static_cast<uint32_t>(address) + length > image.size())
      throw TOperationFailure(TFailureKind::FormatError,
                              "Nothing written: the range " + AddressText(address) + " + " + std::to_string(length) +
                                  " lies beyond the image of " + std::to_string(image.size()) + " bytes.");
    TWriteTally tally;
    RewriteStep("write", tally, [&] {
      FChip.WritePages(address, image.data() + address, length, NoChipJob(), tally);
      FChip.AwaitWriteCycle();
    });
  });
}

void THat_eeprom_ctlr::ReadEeprom(TChipJob& job) {
  Guarded(msg::ReadArray, [&] {
    auto fresh = std::make_shared<TEpromBuffer>(FBuffer->size());
    try {
      FChip.Read(0, static_cast<uint32_t>(fresh->size()), fresh->data(), job, TChipPhase::Reading);
    } catch (const TChipError& failure) {
      if (failure.kind == TChipErrorKind::Cancelled) throw TChipError(failure.kind, DescribeStoppedRead());
      throw;
    }
    FBuffer = std::move(fresh);
  });
}

void THat_eeprom_ctlr::FlashEeprom(TChipJob& job) {
  FLastWriteTally = {};
  Guarded(msg::WriteArray, [&] {
    // The array as it is now: the image may be replaced while the flash runs.
    const std::shared_ptr<const TEpromBuffer> image = FBuffer;
    RewriteChip(FChip, *image, "flash", true, job, FLastWriteTally);
  });
}

void THat_eeprom_ctlr::BlankEeprom(TChipJob& job) {
  FLastWriteTally = {};
  Guarded(msg::BlankEeprom, [&] {
    // A chip of another size filled with 0xFF is still blank: no question of wrapping.
    RewriteChip(FChip, TEpromBuffer(FBuffer->size(), 0xFF), "erase", false, job, FLastWriteTally);
  });
}

bool THat_eeprom_ctlr::ChipAnswers() {
  ReadValue(0);
  return FLastError.empty();
}
