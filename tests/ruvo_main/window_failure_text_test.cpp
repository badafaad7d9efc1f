// The window's boxes send the user to its menus, never to the command line's options.
#include <gtest/gtest.h>

#include "window_failure_text.h"

#include <cerrno>

#include "device_errors.h"

// Checks that a failure's message is followed by hints that name the window's own menus, both for
// failures filled in by hand and for those that OpenFailure and TransferFailure build from an
// error number.
TEST(WindowFailureText, HintsNameTheSettingsMenu) {
  TFailure failure = FailureOf(TFailureKind::DeviceUnavailable, "Cannot be reached at 0x54.");
  failure.hints = {THint::ChooseAddress, THint::ChooseCapacity};
  EXPECT_EQ("Cannot be reached at 0x54. Choose address 0x50 (Settings > I2C device…). If it is smaller, choose its "
            "size (Settings > 24C…).",
            WindowFailureText(failure));
}

TEST(WindowFailureText, ThePageSizeAndEvenAddressHintsNameTheirMenus) {
  TFailure failure = FailureOf(TFailureKind::VerifyMismatch, "Verify failed.");
  failure.hints = {THint::ChoosePageSize, THint::ChooseEvenAddress};
  // The page size hint takes its number from this field: 16 here becomes "a page size of 16 bytes"
  // in the text.
  failure.pageBytes = 16;
  EXPECT_EQ("Verify failed. Choose a page size of 16 bytes (Settings > Page size). Choose address 0x50, 0x52, 0x54 "
            "or 0x56 (Settings > I2C device…).",
            WindowFailureText(failure));
}

TEST(WindowFailureText, AChipNotReachedEndsWithTheConnectionCheckAndAMissingBusZeroNamesBusNine) {
  const std::string text = WindowFailureText(OpenFailure("/dev/i2c-0", ENOENT));
  EXPECT_EQ("Could not open /dev/i2c-0: No such file or directory. I2C bus 0 is not there: load i2c-dev (sudo "
            "modprobe i2c-dev); or use bus 9 (Settings > I2C device…), made first if ls /dev/i2c-9 finds none (sudo "
            "dtoverlay i2c-gpio i2c_gpio_sda=0 i2c_gpio_scl=1 bus=9, no reboot); or add dtparam=i2c_vc=on to "
            "config.txt, then reboot. Help > Check the connection… checks each step on the way to the chip.",
            text);
  // Only the ending of this text is compared, so the wording of the write error itself stays free.
  const std::string nack = WindowFailureText(TransferFailure({"/dev/i2c-1", 0x50}, "write", 0, 32, -EREMOTEIO));
  const std::string pointer = " Help > Check the connection… checks each step on the way to the chip.";
  // The text must be at least as long as the pointer: otherwise the unsigned difference wraps and
  // substr throws out_of_range.
  EXPECT_EQ(pointer, nack.substr(nack.size() - pointer.size())) << nack;
}
