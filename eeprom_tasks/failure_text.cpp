/*
 * Builds the text a front end shows for a failure: the detail, a sentence for each hint that
 * yields one, then the change text. FailureText walks the hints and gets each sentence from
 * HintText, which puts the failure's device path, address or page size into fixed advice. The
 * front end's callback supplies the name of the setting to change. That callback may be null, so
 * its calls are guarded and the advice must still read as a sentence without it.
 */
#include "failure_text.h"

#include "device_errors.h"
#include "option_names.h"

namespace {
// The setting as the front end names it, in brackets, or nothing.
std::string Where(TSettingWords settings, TSetting setting, const std::string& value = "") {
  // The leading space belongs to the result, so callers append it straight after a word: a
  // callback answering "--device 9" gives " (--device 9)", and without a callback the sentence
  // closes with no stray space.
  return settings ? " (" + settings(setting, value) + ")" : "";
}

// A hint is a sentence of its own: a detail that does not end one (a settings
// text's "Line 6: ...") is closed first.
std::string Closed(const std::string& detail) {
  // The test for empty comes first because back() on an empty string is undefined.
  return detail.empty() || detail.back() == '.' || detail.back() == '!' || detail.back() == '?' ? detail
                                                                                                : detail + ".";
}

// The same after "given in", or nothing.
std::string GivenIn(TSettingWords settings, TSetting setting) {
  return settings ? " given in " + settings(setting, "") : "";
}
}  // namespace

std::string HintText(THint hint, const TFailure& failure, TSettingWords settings) {
  // No default case, so a compiler that checks enum switches can point out a hint added without
  // its words.
  switch (hint) {
    case THint::EnableBus: return EnableBusText(failure.devicePath, Where(settings, TSetting::Device, "9"));
    case THint::ChooseDevice:
      return "Check the bus number" + GivenIn(settings, TSetting::Device) +
             " (ls /dev/i2c-*) and that the i2c-dev module is loaded (sudo modprobe i2c-dev).";
    case THint::Permission: return "Run as root, or join the i2c group (sudo adduser $USER i2c) and log in again.";
    case THint::AddressBusy: {
      const std::string owner = "A kernel driver such as at24 owns " + EepromAddressText(failure.address) + ": unbind it";
      const std::string client = ClientName(failure.devicePath, failure.address);
      // The unbind command needs the client name; without one the advice falls back to the
      // driver's directory.
      if (client.empty()) return owner + " from /sys/bus/i2c/drivers/at24 or remove its overlay.";
      return owner + " (echo " + client + " | sudo tee /sys/bus/i2c/drivers/at24/unbind) or remove its overlay.";
    }
    case THint::CheckBoard: return "Check that the board is fitted and powered.";
    case THint::WriteProtect:
      return "Check the board's write-protect jumper or pad" +
             (settings ? ", or drive its WP pin while writing (" + settings(TSetting::WriteProtectLine, "") + ")" : "") + ".";
    case THint::WriteProtectLevel:
      return "If the board's WP pin protects when low, say so" + Where(settings, TSetting::WriteProtectLevel) + ".";
    case THint::ChooseCapacity: return "If it is smaller, choose its size" + Where(settings, TSetting::Capacity) + ".";
    case THint::ChooseAddress: return "Choose address 0x50" + Where(settings, TSetting::Address) + ".";
    case THint::ChooseEvenAddress:
      return "Choose address 0x50, 0x52, 0x54 or 0x56" + Where(settings, TSetting::Address) + ".";
    case THint::ChooseHatLayout: return "Choose the HAT layout" + Where(settings, TSetting::Layout, "hat") + ".";
    case THint::CheckConnection:
      // An empty answer means there is no sentence to show, as without a callback the check has no
      // name to give.
      return settings ? settings(TSetting::ConnectionCheck, "") + " checks each step on the way to the chip." : "";
    case THint::ChoosePageSize: {
      // The same number goes into the sentence and to the callback, so the size advised and the
      // setting shown can't disagree.
      const std::string bytes = std::to_string(failure.pageBytes);
      return "Choose a page size of " + bytes + " bytes" + Where(settings, TSetting::PageSize, bytes) + ".";
    }
  }
  return "";
}

std::string FailureText(const TFailure& failure, TSettingWords settings) {
  std::string text = failure.detail;
  bool pointer = false;
  for (THint hint : failure.hints) {
    // The pointer to the check goes after every other hint, once.
    if (hint == THint::CheckConnection) {
      pointer = true;
      continue;
    }
    const std::string words = HintText(hint, failure, settings);
    if (!words.empty()) text = text.empty() ? words : Closed(text) + " " + words;
  }
  if (pointer && settings) text += (text.empty() ? "" : " ") + HintText(THint::CheckConnection, failure, settings);
  // Joined as it is, so a change text must bring its own leading space.
  return text + failure.change;
}
