/*
 * Exercises ReadGpioPage, which turns the texts of the GPIO page into bytes. Both tests start from
 * AllZero and edit single boxes, so the outcome hangs on those edits. The result is a variant: the
 * settings, compared value by value, or a refusal, whose text is compared word for word.
 */
#include "gpio_page_inputs.h"

#include <gtest/gtest.h>

namespace {
TGpioPageTexts AllZero() {
  TGpioPageTexts texts{"0x00", "0x00", {}};
  texts.pins.fill("0x00");
  return texts;
}
}  // namespace

TEST(GpioPageInputs, EveryBoxIsTakenAsTheByteItShows) {
  TGpioPageTexts texts = AllZero();
  texts.bank = "$93";
  texts.power = "2";
  texts.pins[4] = "0xA1";
  texts.pins[0] = "0x05";  // unused: not a claim on the EEPROM's bus
  // Binary notation: %10000010 is 128 + 2, so 0x82 is expected below.
  texts.pins[27] = "%10000010";
  const auto read = ReadGpioPage(texts);
  ASSERT_TRUE(std::holds_alternative<TGpioSettings>(read));
  const TGpioSettings& map = std::get<TGpioSettings>(read);
  EXPECT_EQ(0x93, map.bankDrive);
  EXPECT_EQ(2, map.power);
  EXPECT_EQ(0xA1, map.pins[4]);
  EXPECT_EQ(0x05, map.pins[0]);
  EXPECT_EQ(0x82, map.pins[27]);
}

TEST(GpioPageInputs, RefusesWhatIsNoByteAndTheEepromsPins) {
  const struct {
    const char* name;
    void (*edit)(TGpioPageTexts&);
    const char* text;
  } cases[] = {
      {"bank", [](TGpioPageTexts& t) { t.bank = "eaGPIOBank"; },
       "Bank drive: \"eaGPIOBank\" is no byte: give 0 to 255, as in 0x93."},
      {"power", [](TGpioPageTexts& t) { t.power = "256"; }, "Power: \"256\" is no byte: give 0 to 255, as in 0x93."},
      {"pin", [](TGpioPageTexts& t) { t.pins[13] = "-1"; }, "GPIO 13: \"-1\" is no byte: give 0 to 255, as in 0x93."},
      {"gpio0", [](TGpioPageTexts& t) { t.pins[0] = "0x81"; },
       "GPIO 0 cannot be set: GPIO 0 and 1 carry the ID EEPROM, and the map ends at 45."},
      {"gpio1", [](TGpioPageTexts& t) { t.pins[1] = "0x80"; },
       "GPIO 1 cannot be set: GPIO 0 and 1 carry the ID EEPROM, and the map ends at 45."},
  };
  // A new page for each row keeps one row's bad box from causing the refusal expected in the next.
  // The row "256" is the first value past the byte range, "-1" the first below it.
  for (const auto& c : cases) {
    TGpioPageTexts texts = AllZero();
    c.edit(texts);
    const auto read = ReadGpioPage(texts);
    ASSERT_TRUE(std::holds_alternative<TInputRefusal>(read)) << c.name;
    EXPECT_EQ(c.text, std::get<TInputRefusal>(read).text) << c.name;
  }
}
