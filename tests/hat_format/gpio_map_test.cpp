/*
 * Checks the way from an assignment such as "7=OUTPUT,UP" to the pin byte of the GPIO map and back
 * to text. Reading gives a GPIO number and a pin, GpioPinByte packs the pin, and SetGpioPin stores
 * it in the right bank. The bank's control byte is packed and unpacked in the same manner.
 */
#include "gpio_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The codes as the platform lists them, written out here rather than taken from the enum.
const struct {
  const char* function;
  int code;
} FunctionCodes[] = {{"INPUT", 0}, {"OUTPUT", 1}, {"ALT0", 4}, {"ALT1", 5}, {"ALT2", 6},
                     {"ALT3", 7},  {"ALT4", 3},   {"ALT5", 2}};
const struct {
  const char* pull;
  int code;
} PullCodes[] = {{"DEFAULT", 0}, {"UP", 1}, {"DOWN", 2}, {"NONE", 3}};
}  // namespace

TEST(GpioMap, EveryFunctionAndPullMakesThePlatformsByteAndReadsBack) {
  for (const auto& f : FunctionCodes)
    for (const auto& p : PullCodes) {
      const std::string text = std::string("7=") + f.function + "," + p.pull;
      SCOPED_TRACE(text);
      const auto assignment = ReadGpioAssignment(text);
      ASSERT_TRUE(assignment);
      EXPECT_EQ(7, assignment->gpio);
      const uint8_t byte = GpioPinByte(assignment->pin);
      // Bit 7 marks the pin as used, the function sits in the low three bits and the pull in bits
      // 5 and 6. ALT4 with DOWN gives 0x80 | 3 | 2 << 5 = 0xC3.
      EXPECT_EQ(0x80 | f.code | p.code << 5, byte);
      EXPECT_EQ(assignment->pin, GpioPinOf(byte));
      EXPECT_EQ(std::string(f.function) + ", " + p.pull, GpioPinText(byte));
    }
}

TEST(GpioMap, PinTextsOfUnusedAndReservedBits) {
  EXPECT_EQ("unused", GpioPinText(0x00));
  EXPECT_EQ("unused (0x21)", GpioPinText(0x21));
  EXPECT_EQ("OUTPUT, UP (reserved bits 0x08)", GpioPinText(0xA9));
  // Reserved bits of a used pin survive the round trip; without bit 7 the other bits are dropped,
  // as the next check shows.
  EXPECT_EQ(0xA9, GpioPinByte(GpioPinOf(0xA9)));
  EXPECT_EQ(0, GpioPinByte(GpioPinOf(0x21))) << "an unused pin is all zero";
}

TEST(GpioMap, BankByteHoldsDriveSlewAndHysteresis) {
  EXPECT_EQ(0x00, GpioBankByte({}));
  // Drive takes the low four bits, slew starts at bit 4 and hysteresis at bit 6: 8 | 2 << 4 | 1 <<
  // 6 = 0x68.
  EXPECT_EQ(0x08 | 0x20 | 0x40, GpioBankByte({8, 2, 1}));
  EXPECT_EQ(0x93, GpioBankByte({3, 1, 2}));
  const TGpioBankControl c = GpioBankControlOf(0x93);
  EXPECT_EQ(3, c.drive);
  EXPECT_EQ(1, c.slew);
  EXPECT_EQ(2, c.hysteresis);
  EXPECT_EQ("drive 3, slew 1, hysteresis 2", GpioBankControlText(0x93));
}

// The form is strict: upper case only, both function and pull, no blank before '=' and nothing
// after the pull.
TEST(GpioMap, AssignmentsThatAreRefused) {
  for (const char* text : {"4=output,UP", "4=OUTPUT", "4=OUTPUT,UP,", "=OUTPUT,UP", "x=OUTPUT,UP", "4=ALT6,UP",
                           "4=OUTPUT,PULLUP", "100=INPUT,UP", "4 =INPUT,UP"})
    EXPECT_FALSE(ReadGpioAssignment(text)) << text;
}

TEST(GpioMap, SetPinPutsEachGpioInItsBankAndRefusesTheEepromPins) {
  TGpioSettings bank0;
  std::optional<TGpioBank1Settings> bank1;
  const TGpioPin output{true, TGpioFunction::Output, TGpioPull::Up};
  EXPECT_EQ("", SetGpioPin(bank0, bank1, 27, output));
  EXPECT_EQ(0xA1, bank0.pins[27]);
  EXPECT_FALSE(bank1) << "bank 1 appears only when one of its pins is set";
  EXPECT_EQ("", SetGpioPin(bank0, bank1, 45, output));
  ASSERT_TRUE(bank1);
  // Bank 1 begins at GPIO 28, so GPIO 45 is index 45 - 28 = 17, its last pin.
  EXPECT_EQ(0xA1, bank1->pins[17]);
  // The numbers just outside the settable range 2 to 45, and 0. Bank 1 exists by now, so 46 is not
  // refused for want of it.
  for (const int gpio : {0, 1, 46}) {
    EXPECT_NE("", SetGpioPin(bank0, bank1, gpio, output)) << gpio;
  }
  EXPECT_EQ("GPIO 1 cannot be set: GPIO 0 and 1 carry the ID EEPROM, and the map ends at 45.",
            SetGpioPin(bank0, bank1, 1, output));
}
