// Help > Check the connection…: the same lines as zorvane-cli doctor, the
// settings named by their menus.
#include <gtest/gtest.h>

#include "window_commands_fixture.h"

TEST_F(WindowCommands, CheckTheConnectionShowsTheWayToTheChipAndGoesOnToBusNine) {
  w.system.Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(9, "i2c-gpio-9");
  w.chip->SetPlace({w.system / "/dev/i2c-9", 0x50});
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miCheckConnection");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Information, Messages()[0].kind);
  EXPECT_EQ("The chip answered at 0x50.", Messages()[0].text);
  const std::string& detail = Messages()[0].detail;
  for (const char* line : {"⚠ HAT ID bus: no /dev/i2c-0; bus 9 is there, /dev/i2c-9 (i2c-gpio-9), and is checked below\n"
                           "    use Settings > I2C device…: 9\n",
                           "✓ Stack: 0x50 answers (HAT or HAT+)\n"})
    EXPECT_NE(std::string::npos, detail.find(line)) << detail;

  w.chip->SetPresent(false);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miCheckConnection");
  EXPECT_EQ(TMsgKind::Warning, Messages().back().kind);
  EXPECT_EQ("The chip did not answer at 0x50. On the way to it:", Messages().back().text);
  EXPECT_TRUE(w.chip->Writes().empty());
}
