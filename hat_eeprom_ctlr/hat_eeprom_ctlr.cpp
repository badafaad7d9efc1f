#include "hat_eeprom_ctlr.h"

#include "failure_text.h"
#include "linux_i2c_device.h"

THat_eeprom_ctlr::THat_eeprom_ctlr(TEpromCapacity capacity, TChipPlace place)
    : THat_eeprom_ctlr(capacity, std::move(place), std::make_shared<TLinuxI2cDevice>(), SystemClock()) {}

THat_eeprom_ctlr::THat_eeprom_ctlr(TEpromCapacity capacity, TChipPlace place, std::shared_ptr<TI2cDevice> device,
                                   std::shared_ptr<TClock> clock)
    : FCapacity(capacity),
      FBuffer(std::make_shared<TEpromBuffer>(CapacityBytes[capacity], 0)),
      FChip(std::make_shared<TChipAccess>(std::move(place), std::move(device), std::move(clock))) {
  FChip->SetCapacity(capacity);
}

void THat_eeprom_ctlr::SetCapacity(TEpromCapacity capacity) {
  if (capacity == FCapacity) return;
  FCapacity = capacity;
  FChip->SetCapacity(capacity);
  // A new array, so that a dump still running keeps the rows it started from.
  auto resized = std::make_shared<TEpromBuffer>(*FBuffer);
  resized->resize(CapacityBytes[capacity], 0);
  FBuffer = std::move(resized);
}

void THat_eeprom_ctlr::Begin() {
  FLastError.clear();
  FLastErrorDetail.clear();
  FLastFailure = {};
  FLastWarnings.clear();
}

bool THat_eeprom_ctlr::Failed(const char* message, const TFailure& failure) {
  if (!failure.Failed()) return false;
  FLastError = message;
  FLastFailure = failure;
  // No front end's settings named: the window words its own hints from LastFailure().
  FLastErrorDetail = FailureText(failure, nullptr);
  FLastWarnings.clear();
  return true;
}

void THat_eeprom_ctlr::Fail(const char* message, TFailureKind kind, const std::string& detail) {
  Failed(message, FailureOf(kind, detail));
}

void THat_eeprom_ctlr::Init(TChipJob& job) {
  ReadEeprom(job);
  // After a failed read the image is the old one: decoding it would replace
  // the read's message with a misleading one.
  if (FLastError.empty()) ParseAtoms();
  FInitialized = true;
}
