// The 40-pin header's facts and what a GPIO map puts on it, in words.
#include "header_pins.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
TEST(HeaderPins, EveryBankZeroGpioOnceAndPowerAndGroundWhereTheBoardHasThem) {
  // Keyed by GPIO, so the map is sorted by it and the range checks after the loop can read its
  // first and last key.
  std::map<int, int> pinOfGpio;
  std::set<int> power3, power5, ground;
  for (size_t i = 0; i < HeaderPins().size(); ++i) {
    const THeaderPin& pin = HeaderPins()[i];
    // Index i holds pin i + 1. The look-up by pin - 1 in the faces test leans on the same order.
    EXPECT_EQ(pin.number, static_cast<int>(i) + 1);
    switch (pin.kind) {
      case THeaderPinKind::Gpio:
        // emplace does not overwrite: a GPIO that sits on two pins returns false here, and the
        // message names it.
        EXPECT_TRUE(pinOfGpio.emplace(pin.gpio, pin.number).second) << pin.gpio;
        break;
      case THeaderPinKind::Power3V3:
        power3.insert(pin.number);
        break;
      case THeaderPinKind::Power5V:
        power5.insert(pin.number);
        break;
      case THeaderPinKind::Ground:
        ground.insert(pin.number);
        break;
    }
  }
  // The keys are distinct, so this size with a lowest key of 0 and a highest of GpioPinCount - 1
  // leaves no gap in between. It is an ASSERT because the next lines dereference the map's ends.
  ASSERT_EQ(pinOfGpio.size(), static_cast<size_t>(GpioPinCount));
  EXPECT_EQ(pinOfGpio.begin()->first, 0);
  EXPECT_EQ(pinOfGpio.rbegin()->first, GpioPinCount - 1);
  EXPECT_EQ(power3, (std::set<int>{1, 17}));
  EXPECT_EQ(power5, (std::set<int>{2, 4}));
  EXPECT_EQ(ground, (std::set<int>{6, 9, 14, 20, 25, 30, 34, 39}));
  const std::map<int, int> spots = {{2, 3},  {3, 5},  {4, 7},  {14, 8},  {17, 11}, {18, 12}, {0, 27},
                                    {1, 28}, {8, 24}, {7, 26}, {26, 37}, {20, 38}, {21, 40}, {19, 35}};
  // operator[] adds a 0 for a GPIO the map lacks, and no pin has the number 0, so a missing GPIO
  // fails the comparison too.
  for (const auto& [gpio, pin] : spots) EXPECT_EQ(pinOfGpio[gpio], pin) << "GPIO " << gpio;
}

// In each byte 0x80 marks the pin as used, bits 5 and 6 hold the pull, and the low three bits hold
// the function. So 0xA1 is 0x80 + (1 << 5) + 1: used, pull UP, OUTPUT.
TBank0Bytes SomeMap() {
  TBank0Bytes bank0;
  // Zero means the pin is not used. The std::nullopt given to GPIO 18 below is a different state,
  // a box that holds no byte, and gets a look and a tip of its own.
  bank0.fill(uint8_t{0});
  bank0[4] = 0xA1;   // OUTPUT, UP
  bank0[14] = 0x84;  // ALT0, DEFAULT
  bank0[17] = 0xC0;  // INPUT, DOWN
  bank0[18] = std::nullopt;
  // 0x9B is 0x80 + 0x18 + 3: used, function 3 for ALT4, pull bits 0 for DEFAULT. The two reserved
  // bits do not change the label; only the tip reports them.
  bank0[22] = 0x9B;  // ALT4 with reserved bits 0x18
  return bank0;
}

TEST(HeaderPins, EachPinsLookLabelAndTip) {
  const auto faces = HeaderPinFaces(SomeMap());
  struct TCase {
    int pin;
    TPinLook look;
    const char* label;
    const char* tip;
    bool settable;
  } cases[] = {
      {7, TPinLook::Output, "GPIO 4 OUTPUT UP", "Pin 7: GPIO 4, OUTPUT, pull UP. Click to set it in Set GPIO.", true},
      {8, TPinLook::Alt, "GPIO 14 ALT0 DEFAULT", "Pin 8: GPIO 14, ALT0, pull DEFAULT. Click to set it in Set GPIO.",
       true},
      {11, TPinLook::Input, "GPIO 17 INPUT DOWN", "Pin 11: GPIO 17, INPUT, pull DOWN. Click to set it in Set GPIO.",
       true},
      {12, TPinLook::NoByte, "GPIO 18 ?",
       "Pin 12: GPIO 18, its box on the GPIO page holds no byte. Click to set it in Set GPIO.", true},
      {15, TPinLook::Alt, "GPIO 22 ALT4 DEFAULT",
       "Pin 15: GPIO 22, ALT4, pull DEFAULT (reserved bits 0x18). Click to set it in Set GPIO.", true},
      {13, TPinLook::Free, "GPIO 27", "Pin 13: GPIO 27, not used. Click to set it in Set GPIO.", true},
      {27, TPinLook::IdEeprom, "GPIO 0 ID_SD",
       "Pin 27: GPIO 0, not used, the ID EEPROM's data line (ID_SD), which no map may claim", false},
      {28, TPinLook::IdEeprom, "GPIO 1 ID_SC",
       "Pin 28: GPIO 1, not used, the ID EEPROM's clock line (ID_SC), which no map may claim", false},
      {1, TPinLook::Power, "3V3", "Pin 1: 3.3 V power", false},
      {4, TPinLook::Power, "5V", "Pin 4: 5 V power", false},
      {39, TPinLook::Ground, "GND", "Pin 39: ground", false},
  };
  for (const TCase& c : cases) {
    // Faces come in pin order from pin 1, so pin 7 is at index 6.
    const TPinFace& face = faces[static_cast<size_t>(c.pin - 1)];
    EXPECT_EQ(face.pin.number, c.pin);
    EXPECT_EQ(face.look, c.look) << c.pin;
    EXPECT_EQ(face.label, c.label) << c.pin;
    EXPECT_EQ(face.tip, c.tip) << c.pin;
    EXPECT_EQ(face.settable, c.settable) << c.pin;
  }
}

TEST(HeaderPins, DescriptionNamesEveryUsedPinInHeaderOrderThenBankOne) {
  TBank1Bytes bank1{};
  // Bank 1 starts at GPIO 28, so index 2 is GPIO 30 and index 17 is GPIO 45. The byte comes to
  // 0xE2, as pull 3 (NONE) fills bits 5 and 6.
  bank1[2] = 0x80 | 0x02 | (3 << 5);  // GPIO 30: ALT5, NONE
  bank1[17] = 0x81;                   // GPIO 45: OUTPUT, DEFAULT
  EXPECT_EQ(HeaderPinsDescription(SomeMap(), bank1),
            "pin 7, GPIO 4: OUTPUT, pull UP; pin 8, GPIO 14: ALT0, pull DEFAULT; pin 11, GPIO 17: INPUT, pull DOWN; "
            "pin 12, GPIO 18: no byte in its box; pin 15, GPIO 22: ALT4, pull DEFAULT (reserved bits 0x18); "
            "bank 1, GPIO 30: ALT5, pull NONE; bank 1, GPIO 45: OUTPUT, pull DEFAULT");
  EXPECT_EQ(Bank1PinLines(bank1),
            (std::vector<std::string>{"GPIO 30: ALT5, pull NONE", "GPIO 45: OUTPUT, pull DEFAULT"}));

  TBank0Bytes unused;
  unused.fill(uint8_t{0});
  // A bank 1 that is absent and one whose bytes are all zero read the same.
  EXPECT_EQ(HeaderPinsDescription(unused, std::nullopt), "No GPIO is used.");
  EXPECT_EQ(HeaderPinsDescription(unused, TBank1Bytes{}), "No GPIO is used.");
}
}  // namespace
