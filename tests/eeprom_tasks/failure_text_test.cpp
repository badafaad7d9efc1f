// A failure worded by a front end: its detail, its hints, the setting it names, then the chip's fate.
#include <gtest/gtest.h>

#include "failure_text.h"

namespace {
// Plays the front end for FailureText, which turns a TFailure into a line for a person. When a
// hint names a setting, FailureText asks a function like this one how the user would set it and
// puts the answer in parentheses; given nullptr it leaves the parentheses out. An empty value
// yields the bare option, so one function serves hints with and without a number.
std::string Options(TSetting setting, const std::string& value) {
  const std::string given = value.empty() ? "" : " " + value;
  switch (setting) {
    case TSetting::Capacity: return "--capacity" + given;
    case TSetting::PageSize: return "--page-size" + given;
    case TSetting::WriteProtectLine: return "--wp-gpio LINE";
    case TSetting::WriteProtectLevel: return "--wp-active-low";
    default: return "--address" + given;
  }
}
}  // namespace

TEST(FailureText, HintsNameTheFrontEndsSettingOrNoneAndTheChangeComesLast) {
  TFailure failure = FailureOf(TFailureKind::VerifyMismatch, "Verify failed.");
  failure.hints = {THint::WriteProtect, THint::ChooseCapacity};
  // The text brings its own leading space, and stays last however many hints stand before it.
  failure.change = " The chip was not changed.";
  EXPECT_EQ("Verify failed. Check the board's write-protect jumper or pad, or drive its WP pin while writing "
            "(--wp-gpio LINE). If it is smaller, choose its size (--capacity). The chip was not changed.",
            FailureText(failure, Options));
  failure.hints = {THint::WriteProtectLevel};
  EXPECT_EQ("Verify failed. If the board's WP pin protects when low, say so (--wp-active-low). The chip was not "
            "changed.",
            FailureText(failure, Options));
  // The same hints as at first, now worded without a front end: the sentences stay whole when the
  // parentheses go.
  failure.hints = {THint::WriteProtect, THint::ChooseCapacity};
  EXPECT_EQ("Verify failed. Check the board's write-protect jumper or pad. If it is smaller, choose its size. The "
            "chip was not changed.",
            FailureText(failure, nullptr));
  // A detail that is no sentence yet, as a settings text's refusal is, is closed before its hint.
  failure = FailureOf(TFailureKind::FormatError, "Line 6: setgpio: this text carries a GPIO map");
  // The detail has no full stop of its own; one is put in so that the hint starts a new sentence.
  failure.hints = {THint::ChooseHatLayout};
  EXPECT_EQ("Line 6: setgpio: this text carries a GPIO map. Choose the HAT layout.", FailureText(failure, nullptr));
}

TEST(FailureText, TheDriverHintNamesTheKernelsClient) {
  TFailure failure = FailureOf(TFailureKind::DeviceUnavailable, "Busy.");
  // The bus number is taken from this path and joined to the address in four hex digits:
  // /dev/i2c-1 and 0x57 give the kernel's client name 1-0057.
  failure.devicePath = "/dev/i2c-1";
  failure.address = 0x57;
  failure.hints = {THint::AddressBusy};
  EXPECT_EQ("Busy. A kernel driver such as at24 owns 0x57: unbind it (echo 1-0057 | sudo tee "
            "/sys/bus/i2c/drivers/at24/unbind) or remove its overlay.",
            FailureText(failure, Options));
  // This name holds no bus number, so no client name can be formed; the hint then points to the
  // driver's folder instead of giving a command to paste.
  failure.devicePath = "/dev/usb-i2c";
  EXPECT_EQ("Busy. A kernel driver such as at24 owns 0x57: unbind it from /sys/bus/i2c/drivers/at24 or remove its "
            "overlay.",
            FailureText(failure, Options));
}

TEST(FailureText, ThePageSizeHintGivesTheFrontEndTheSizeToSet) {
  TFailure failure = FailureOf(TFailureKind::VerifyMismatch, "Verify failed.");
  failure.hints = {THint::ChoosePageSize};
  // The size appears twice, in the sentence and as the value handed to the front end's function,
  // which gives --page-size 8.
  failure.pageBytes = 8;
  EXPECT_EQ("Verify failed. Choose a page size of 8 bytes (--page-size 8).", FailureText(failure, Options));
  EXPECT_EQ("Verify failed. Choose a page size of 8 bytes.", FailureText(failure, nullptr));
}
