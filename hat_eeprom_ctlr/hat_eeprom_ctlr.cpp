#include "hat_eeprom_ctlr.h"

#include <chrono>
#include <thread>

#include "linux_i2c_device.h"
#include "operation_failure.h"

namespace {
void SleepFor(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
}  // namespace

THat_eeprom_ctlr::THat_eeprom_ctlr(TEpromCapacity capacity)
    : THat_eeprom_ctlr(capacity, std::make_shared<TLinuxI2cDevice>(), SleepFor) {}

THat_eeprom_ctlr::THat_eeprom_ctlr(TEpromCapacity capacity, std::shared_ptr<TI2cDevice> device, TSleeper sleeper)
    : FCapacity(capacity),
      FBuffer(std::make_shared<TEpromBuffer>(CapacityBytes[capacity], 0)),
      FDevice(std::move(device)),
      FSleeper(std::move(sleeper)) {
  // The first read opens and binds the device; without one the controller
  // still works on a zero-filled image and says why in its last error.
  Init();
}

THat_eeprom_ctlr::~THat_eeprom_ctlr() {
  if (FHandle >= 0) FDevice->Close(FHandle);
}

void THat_eeprom_ctlr::SetCapacity(TEpromCapacity capacity) {
  if (capacity == FCapacity) return;
  FCapacity = capacity;
  // A new array, so that a dump still running keeps the rows it started from.
  auto resized = std::make_shared<TEpromBuffer>(*FBuffer);
  resized->resize(CapacityBytes[capacity], 0);
  FBuffer = std::move(resized);
}

void THat_eeprom_ctlr::Guarded(const char* message, const std::function<void()>& steps) {
  FLastError.clear();
  FLastErrorDetail.clear();
  try {
    steps();
  } catch (const TOperationFailure& failure) {
    Fail(failure.message ? failure.message : message, failure.what());
  } catch (const std::exception& failure) {
    Fail(message, failure.what());
  }
}

void THat_eeprom_ctlr::Fail(const char* message, const std::string& detail) {
  FLastError = message;
  FLastErrorDetail = detail;
}

void THat_eeprom_ctlr::Init() {
  try {
    ReadEeprom();
    // After a failed read the image is the old one: decoding it would replace
    // the read's message with a misleading one.
    if (FLastError.empty()) ParseAtoms();
    FInitialized = true;
  } catch (const std::exception& failure) {
    FInitialized = false;
    Fail(msg::Init, failure.what());
  }
}
