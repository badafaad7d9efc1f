#include "hat_eeprom_ctlr.h"

#include "chip_error.h"
#include "hex_text.h"
#include "linux_i2c_device.h"
#include "operation_failure.h"
#include "text_files.h"

THat_eeprom_ctlr::THat_eeprom_ctlr(TEpromCapacity capacity, TChipPlace place)
    : THat_eeprom_ctlr(capacity, std::move(place), std::make_shared<TLinuxI2cDevice>(), SystemClock()) {}

THat_eeprom_ctlr::THat_eeprom_ctlr(TEpromCapacity capacity, TChipPlace place, std::shared_ptr<TI2cDevice> device,
                                   std::shared_ptr<TClock> clock)
    : FCapacity(capacity),
      FBuffer(std::make_shared<TEpromBuffer>(CapacityBytes[capacity], 0)),
      FChip(std::move(place), std::move(device), std::move(clock)) {
  FChip.SetCapacity(capacity);
}

void THat_eeprom_ctlr::SetCapacity(TEpromCapacity capacity) {
  if (capacity == FCapacity) return;
  FCapacity = capacity;
  FChip.SetCapacity(capacity);
  // A new array, so that a dump still running keeps the rows it started from.
  auto resized = std::make_shared<TEpromBuffer>(*FBuffer);
  resized->resize(CapacityBytes[capacity], 0);
  FBuffer = std::move(resized);
}

void THat_eeprom_ctlr::Guarded(const char* message, const std::function<void()>& steps) {
  FLastError.clear();
  FLastErrorDetail.clear();
  FLastFailureKind = TFailureKind::None;
  FLastWarnings.clear();
  FLastLoadDataBytes = 0;
  FLastLoadDroppedBytes = 0;
  try {
    steps();
  } catch (const TOperationFailure& failure) {
    Fail(failure.message ? failure.message : message, failure.kind, failure.what());
  } catch (const TChipError& failure) {
    Fail(message, KindOf(failure.kind), failure.what());
  } catch (const TFileError& failure) {
    Fail(message, TFailureKind::FileError, failure.what());
  } catch (const THexLineError& failure) {
    Fail(message, TFailureKind::FormatError, failure.what());
  } catch (const std::exception& failure) {
    Fail(message, TFailureKind::TransferFailed, failure.what());
  }
}

void THat_eeprom_ctlr::Fail(const char* message, TFailureKind kind, const std::string& detail) {
  FLastError = message;
  FLastErrorDetail = detail;
  FLastFailureKind = kind;
  FLastWarnings.clear();
}

void THat_eeprom_ctlr::Init(TChipJob& job) {
  try {
    ReadEeprom(job);
    // After a failed read the image is the old one: decoding it would replace
    // the read's message with a misleading one.
    if (FLastError.empty()) ParseAtoms();
    FInitialized = true;
  } catch (const std::exception& failure) {
    FInitialized = false;
    Fail(msg::Init, TFailureKind::TransferFailed, failure.what());
  }
}
