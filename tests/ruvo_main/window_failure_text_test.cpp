// The window's boxes send the user to its menus, never to the command line's options.
#include <gtest/gtest.h>

#include "window_failure_text.h"

// Checks that a failure's text is followed by one sentence per hint, in the order the hints are
// listed, each naming the Settings menu item to use.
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
  // The page size hint takes its number from this field, so the two are set together.
  failure.pageBytes = 16;
  EXPECT_EQ("Verify failed. Choose a page size of 16 bytes (Settings > Page size). Choose address 0x50, 0x52, 0x54 "
            "or 0x56 (Settings > I2C device…).",
            WindowFailureText(failure));
}
