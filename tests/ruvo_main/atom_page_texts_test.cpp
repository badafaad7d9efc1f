#include "atom_page_texts.h"

#include <gtest/gtest.h>

#include "uuid_text.h"

TEST(AtomPageTexts, NumbersInDecimalAndFixedWidthHex) {
  TDecodedImage decoded;
  decoded.hasGpioMap = true;
  TAtoms& atoms = decoded.atoms;
  atoms.header.signature = {'R', '-', 'P', 'i'};
  atoms.header.version = 1;
  atoms.header.numatoms = 2;
  atoms.header.eeplen = 93;
  atoms.vendor.count = 0;
  atoms.vendor.dlen = 33;
  atoms.vendor.crc16 = 0x00AB;
  atoms.vendor.pid = 65535;
  atoms.vendor.pver = 1;
  atoms.vendor.vstr = "ACME";
  atoms.vendor.pstr = "Board";
  atoms.gpio.count = 1;
  atoms.gpio.dlen = 32;
  atoms.gpio.crc16 = 0x18FB;
  atoms.gpio.bank_drive = 0x0F;
  atoms.gpio.pins[27] = 0xA1;

  const TAtomPageTexts t = AtomPageTexts(decoded);
  EXPECT_EQ("R-Pi", t.rpi);
  EXPECT_EQ("1", t.version);
  EXPECT_EQ("2", t.numAtoms);
  EXPECT_EQ("93", t.eLen);
  EXPECT_EQ("0", t.vendorNo);
  EXPECT_EQ("33", t.vendorLen);
  EXPECT_EQ("0x00AB", t.vendorCrc);
  EXPECT_EQ("65535", t.productId);
  EXPECT_EQ("{00000000-0000-0000-0000-000000000000}", t.uuid);
  EXPECT_EQ("ACME", t.vendor);
  EXPECT_TRUE(t.hasGpio);
  EXPECT_EQ("0x18FB", t.gpioCrc);
  EXPECT_EQ("0x0F", t.gpioBank);
  EXPECT_EQ("0x00", t.gpioPower);
  EXPECT_EQ("0x00", t.pins[0]);
  EXPECT_EQ("0xA1", t.pins[27]);
  EXPECT_TRUE(t.customs.empty());
}

TEST(AtomPageTexts, SignatureEndsAtZeroAndEveryCustomHasItsPage) {
  TDecodedImage decoded;
  TAtoms& atoms = decoded.atoms;
  atoms.header.signature = {'\xFF', 'A', '\0', 'B'};
  TheaCustom first;
  first.count = 3;
  first.dlen = 18;
  first.crc16 = 0xBEEF;
  first.position = 100;
  TheaCustom second;
  second.count = 4;
  atoms.customs = {first, second};

  const TAtomPageTexts t = AtomPageTexts(decoded);
  EXPECT_EQ("\xFF" "A", t.rpi);
  EXPECT_FALSE(t.hasGpio) << "no GPIO atom: the page is hidden";
  ASSERT_EQ(2u, t.customs.size());
  EXPECT_EQ("3", t.customs[0].no);
  EXPECT_EQ("18", t.customs[0].len);
  EXPECT_EQ("0xBEEF", t.customs[0].crc);
  EXPECT_EQ(100u, t.customs[0].first);
  EXPECT_EQ(115u, t.customs[0].last);
  EXPECT_EQ("4", t.customs[1].no);
}

TEST(AtomPageTexts, UuidAsThePiShowsItForAPlatformImage) {
  TDecodedImage decoded;
  decoded.atoms.vendor.uuid = *ParseUuidText("f325ec9b-256a-49ef-800b-06e10b83ccf4");
  EXPECT_EQ("{F325EC9B-256A-49EF-800B-06E10B83CCF4}", AtomPageTexts(decoded).uuid);
  decoded.layout = TLayoutFamily::Platform;
  EXPECT_EQ("f325ec9b-256a-49ef-800b-06e10b83ccf4", AtomPageTexts(decoded).uuid);
}
