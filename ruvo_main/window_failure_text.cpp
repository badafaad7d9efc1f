/*
 * Words a failure for the window by handing FailureText a function that turns the setting to
 * change into its menu path.
 */
#include "window_failure_text.h"

#include "failure_text.h"

namespace {
// A menu item takes no value: the hint's own words give it.
std::string MenuOf(TSetting setting, const std::string&) {
  switch (setting) {
    case TSetting::Capacity: return "Settings > 24C…";
    case TSetting::Device:
    case TSetting::Address: return "Settings > I2C device…";
    case TSetting::PageSize: return "Settings > Page size";
    case TSetting::WriteProtectLine:
    case TSetting::WriteProtectLevel: return "Settings > Write-protect line…";
    case TSetting::Layout: return "Settings > HAT layout";
    case TSetting::ConnectionCheck: return "Help > Check the connection…";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can warn
  // when a new setting lacks its menu.
  return "";
}
}  // namespace

std::string WindowFailureText(const TFailure& failure) { return FailureText(failure, MenuOf); }

std::string WindowSettingText(TSetting setting, const std::string& value) { return MenuOf(setting, value); }
