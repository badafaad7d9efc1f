// The controller's chip operations: the image to and from the chip.
#include "chip_error.h"
#include "device_errors.h"
#include "hat_eeprom_ctlr.h"
#include "number_text.h"
#include "operation_failure.h"

namespace {
// Adds what the write did to the chip to the failure's words.
template <typename TSteps>
void TellingTheChange(const TWriteTally& tally, TSteps steps) {
  try {
    steps();
  } catch (const TChipError& failure) {
    throw TChipError(failure.kind, failure.what() + DescribeChange(tally));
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
    TellingTheChange(tally, [&] { FChip.WritePages(address, image.data() + address, length, NoChipJob(), tally); });
  });
}

void THat_eeprom_ctlr::ReadEeprom(TChipJob& job) {
  Guarded(msg::ReadArray, [&] {
    auto fresh = std::make_shared<TEpromBuffer>(FBuffer->size());
    FChip.Read(0, static_cast<uint32_t>(fresh->size()), fresh->data(), job, TChipPhase::Reading);
    FBuffer = std::move(fresh);
  });
}

void THat_eeprom_ctlr::FlashEeprom(TChipJob& job) {
  FLastWriteTally = {};
  Guarded(msg::WriteArray, [&] {
    const std::shared_ptr<const TEpromBuffer> image = FBuffer;
    const auto length = static_cast<uint32_t>(image->size());
    TellingTheChange(FLastWriteTally, [&] { FChip.WritePages(0, image->data(), length, job, FLastWriteTally); });
    try {
      FChip.Verify(image->data(), length, job);
    } catch (const TChipError& failure) {
      if (failure.kind == TChipErrorKind::VerifyMismatch) throw;
      throw TOperationFailure(KindOf(failure.kind),
                              std::string("The chip was written, but reading it back failed: ") + failure.what(),
                              msg::ReadArray);
    }
  });
}

void THat_eeprom_ctlr::BlankEeprom(TChipJob& job) {
  FLastWriteTally = {};
  Guarded(msg::BlankEeprom, [&] {
    const TEpromBuffer blank(FBuffer->size(), 0xFF);
    const auto length = static_cast<uint32_t>(blank.size());
    TellingTheChange(FLastWriteTally, [&] { FChip.WritePages(0, blank.data(), length, job, FLastWriteTally); });
    FChip.Verify(blank.data(), length, job);
  });
}
