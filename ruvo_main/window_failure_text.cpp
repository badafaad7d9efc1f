#include "window_failure_text.h"

#include "failure_text.h"

namespace {
std::string MenuOf(TSetting setting) {
  switch (setting) {
    case TSetting::Capacity: return "Settings > 24C…";
    case TSetting::Device:
    case TSetting::Address: return "Settings > I2C device…";
    case TSetting::WriteProtectLine:
    case TSetting::WriteProtectLevel: return "Settings > Write-protect line…";
  }
  return "";
}
}  // namespace

std::string WindowFailureText(const TFailure& failure) { return FailureText(failure, MenuOf); }
