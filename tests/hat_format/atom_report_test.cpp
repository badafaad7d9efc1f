/*
 * Builds HAT EEPROM images in memory, decodes them with DecodeImage and compares the text made
 * from the result word for word: atom rows, problems, layout, header state, field lines and the
 * question asked before a rebuild. Images with a header are written through a chained
 * THatImageWriter, where the order of calls matters: Crc() sets the form for the atoms after it,
 * and SpoilLastCrc() breaks the atom written just before. Eeplen() comes last, once the atoms are
 * in place.
 */
#include "atom_report.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "hat_image_writer.h"
#include "rebuild_losses.h"

namespace {
const std::vector<uint8_t> Uuid = THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4",
                                                              TWriterUuidOrder::Reversed);

// Six characters and the terminator make 7, so 8 bytes hold any uint16_t.
std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// Putting the six cells in one vector lets a single EXPECT_EQ compare a whole row, in this order.
std::vector<std::string> Columns(const TAtomRow& row) {
  return {row.index, row.type, row.offset, row.length, row.crc, row.check};
}
}  // namespace

TEST(AtomReport, TableRowsAndProblemLines) {
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(5).Vendor(0, Uuid, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {});
  // Taken before the atom is written, this is the atom's own offset: 12 header bytes, 8 + 33 for
  // the vendor atom and 8 + 32 for the GPIO map give 93, or 0x005D.
  const uint32_t dtAt = w.Pos();
  w.Atom(3, 2, {0xD0, 0x0D, 0xFE, 0xED}).SpoilLastCrc();
  // The stored CRC is the atom's last two bytes, low byte first. It must be read after
  // SpoilLastCrc() and before the next atom moves Pos().
  const uint16_t dtStored = static_cast<uint16_t>(w.Image()[w.Pos() - 2] | w.Image()[w.Pos() - 1] << 8);
  const uint16_t dtArc = THatImageWriter::CrcOf(TWriterCrc::Arc, w.Image().data() + dtAt, 12);
  w.Atom(4, 3, {}).Atom(0x0010, 4, {1, 2}).Eeplen();

  const TDecodedImage d = DecodeImage(w.Image());
  const std::vector<TAtomRow> rows = AtomRows(d);
  ASSERT_EQ(5u, rows.size());
  // The vendor data is 16 UUID bytes, 2 + 2 for ID and version, 2 string lengths and 4 + 5
  // characters, 31 in all. The CRC covers these and the 8 bytes before them, 39; the length column
  // counts the data and the CRC, 33.
  const uint16_t vendorCrc = THatImageWriter::CrcOf(TWriterCrc::Arc, w.Image().data() + 12, 39);
  EXPECT_EQ((std::vector<std::string>{"0", "0x0001 vendor info", "0x000C", "33", Hex4(vendorCrc), "ARC"}),
            Columns(rows[0]));
  EXPECT_EQ("0x0002 GPIO map", rows[1].type);
  EXPECT_EQ("0x0035", rows[1].offset);
  EXPECT_EQ("32", rows[1].length);
  EXPECT_EQ((std::vector<std::string>{"2", "0x0003 device tree", Hex4(static_cast<uint16_t>(dtAt)), "6",
                                      Hex4(dtStored), "bad (" + Hex4(dtArc) + ")"}),
            Columns(rows[2]));
  EXPECT_EQ("0x0004 custom data", rows[3].type);
  // An atom without data still has length 2, for its CRC.
  EXPECT_EQ("2", rows[3].length);
  EXPECT_EQ("0x0010 unknown", rows[4].type);
  EXPECT_EQ("0x0005 GPIO map bank 1", AtomTypeText(5));
  EXPECT_EQ("0x0006 power supply", AtomTypeText(6));
  EXPECT_EQ("0xFFFF invalid", AtomTypeText(0xFFFF));

  EXPECT_EQ((std::vector<std::string>{
                "Atom 2: CRC mismatch (stored " + Hex4(dtStored) + ", the HAT layout gives " + Hex4(dtArc) + ")",
                "Custom atom 3 is empty: the Pi drops the HAT node",
                "Atom 4: unknown type 0x0010: the Pi stops reading here",
            }),
            ProblemLines(d));
  // Only atom 2 was spoiled; the empty atom and the unknown one still match, hence 4 of 5.
  EXPECT_EQ("HAT layout (CRC-16/ARC), from the CRCs of 4 of 5 atoms", LayoutLine(d));
  EXPECT_EQ("", HeaderStateText(d, TBytesOf::Chip));
}

TEST(AtomReport, SoundImageAndHowTheLayoutWasFound) {
  THatImageWriter w(4096);
  // The vendor atom is written before Crc(), so it has the CCITT-FALSE form, and the custom atom
  // after it has ARC. That is one match each, which leaves the header version, 2, to decide.
  w.Header(2, 0, 2).Vendor(0, Uuid, 1, 1, "A", "B").Crc(TWriterCrc::Arc).Atom(4, 1, {1}).Eeplen();
  const TDecodedImage tie = DecodeImage(w.Image());
  EXPECT_EQ("HAT+ layout (CRC-16/ARC), from header version 2: as many atoms match either CRC", LayoutLine(tie));

  THatImageWriter s(4096);
  s.Header(2).Vendor(0, Uuid, 1, 1, "A", "B").Gpio(1, 0, 0, {}).Eeplen();
  const TDecodedImage sound = DecodeImage(s.Image());
  EXPECT_EQ(std::vector<std::string>{"No problems found"}, ProblemLines(sound));
  EXPECT_EQ("Classic layout (CRC-16/CCITT-FALSE), from the CRCs of 2 of 2 atoms", LayoutLine(sound));

  THatImageWriter n(4096);
  // With both CRCs spoiled neither form matches, so the layout passed to DecodeImage decides.
  n.Header(2).Vendor(0, Uuid, 1, 1, "A", "B").SpoilLastCrc().Gpio(1, 0, 0, {}).SpoilLastCrc().Eeplen();
  EXPECT_EQ("HAT layout (CRC-16/ARC), the chosen one: no atom's CRC matches either",
            LayoutLine(DecodeImage(n.Image(), TLayoutFamily::Platform)));
  EXPECT_EQ("Classic layout (CRC-16/CCITT-FALSE), the chosen one: no atoms to tell",
            LayoutLine(DecodeImage(std::vector<uint8_t>(64, 0xFF))));
}

TEST(AtomReport, ChipsWithoutAHeaderInWords) {
  // Two bytes that are not 0xFF are enough to make this not blank; they sit at both ends of the
  // eight bytes the message shows.
  std::vector<uint8_t> other(4096, 0xFF);
  other[0] = 0x12;
  other[7] = 0xAB;
  // A file about to be flashed was once called a blank chip.
  const struct {
    std::vector<uint8_t> image;
    TBytesOf of;
    const char* text;
  } cases[] = {
      {std::vector<uint8_t>(4096, 0xFF), TBytesOf::Chip, "The chip is blank (every byte 0xFF)"},
      {std::vector<uint8_t>(4096, 0x00), TBytesOf::Chip, "The chip is blank (every byte 0x00)"},
      {std::vector<uint8_t>(4096, 0xFF), TBytesOf::Image, "The image is blank (every byte 0xFF)"},
      {other, TBytesOf::Image, "No HAT header: the first bytes are 12 FF FF FF FF FF FF AB"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, HeaderStateText(DecodeImage(c.image), c.of));
}

TEST(RebuildLosses, NamesWhatValidateWouldDrop) {
  const std::vector<uint8_t> blob = {0xD0, 0x0D, 0xFE, 0xED};
  auto image = [&](const std::vector<uint8_t>& pins, bool dt, int customs, bool unknown) {
    THatImageWriter w(4096);
    // Vendor and GPIO map are in every image, hence 2; each bool adds 0 or 1. The sum must equal
    // the atoms written below.
    w.Header(static_cast<uint16_t>(2 + dt + customs + unknown)).Vendor(0, Uuid, 1, 1, "A", "B").Gpio(1, 0, 0, pins);
    // Atoms 0 and 1 are taken, so the optional ones number on from 2 without a gap.
    uint16_t count = 2;
    if (dt) w.Atom(3, count++, blob);
    for (int i = 0; i < customs; ++i) w.Atom(4, count++, {1});
    if (unknown) w.Atom(9, count++, {1});
    return DecodeImage(w.Eeplen().Image());
  };
  const std::string head = "Validate builds a new image from the Vendor page: ";
  const std::string tail = " of the current image will not be in it. Continue?";
  EXPECT_EQ(head + "the device-tree atom, 2 custom atoms and the GPIO map" + tail,
            ValidateDropQuestion(image({0, 0, 5}, true, 2, false), {}));
  EXPECT_EQ(head + "1 custom atom and 1 other atom" + tail, ValidateDropQuestion(image({}, false, 1, true), {}));
  EXPECT_EQ(head + "the GPIO map" + tail, ValidateDropQuestion(image({1}, false, 0, false), {}));
  EXPECT_EQ("", ValidateDropQuestion(image({}, false, 0, false), {})) << "an all-zero map is rebuilt the same";
  EXPECT_EQ("", ValidateDropQuestion(DecodeImage(std::vector<uint8_t>(4096, 0xFF)), {}));

  // What the pages carry into the new image is not lost.
  TImageContent keeps;
  keeps.deviceTree = blob;
  keeps.gpio = TGpioSettings{};
  // Pin 1 matches the image's map {0, 1}, and the device tree is the same blob, so just the two
  // custom atoms are left to name.
  keeps.gpio->pins[1] = 1;
  EXPECT_EQ(head + "2 custom atoms" + tail, ValidateDropQuestion(image({0, 1}, true, 2, false), keeps));
}

TEST(AtomReport, FieldLinesNameThePinsThePowerAndTheOverlay) {
  std::vector<uint8_t> pins(28, 0), pins1(18, 0);
  // 0xA1 is 1010 0001: the top bit marks the pin as used, bits 5-6 hold 1 for UP and the low three
  // bits 1 for OUTPUT.
  pins[4] = 0xA1;
  pins[27] = 0x02;  // not used, yet not zero: shown
  // Bank 1 starts at GPIO 28, so index 2 is GPIO 30. 0xC4 has the used bit, pull 2 (DOWN) and
  // function 4 (ALT0).
  pins1[2] = 0xC4;
  THatImageWriter hat(4096);
  // 0x93 splits into drive 3 (low four bits), slew 1 (bits 4-5) and hysteresis 2 (bits 6-7).
  hat.Crc(TWriterCrc::Arc).Header(4).Vendor(0, Uuid, 1, 1, "A", "B").Gpio(1, 0x93, 1, pins);
  hat.Atom(3, 2, {'m', 'y', '\n'}).GpioBank1(3, 0x08, pins1).Eeplen();
  EXPECT_EQ((std::vector<std::string>{"Overlay name: my\\n", "GPIO bank 0: drive 3, slew 1, hysteresis 2, back power 1",
                                      "GPIO 4: OUTPUT, UP", "GPIO 27: unused (0x02)",
                                      "GPIO bank 1: drive 8, slew 0, hysteresis 0", "GPIO 30: ALT0, DOWN"}),
            AtomFieldLines(DecodeImage(hat.Image())));

  THatImageWriter plus(4096);
  plus.Crc(TWriterCrc::Arc).Header(3, 0, 2).Vendor(0, Uuid, 1, 1, "A", "B");
  // These bytes are the magic number of a compiled device tree, not a name, so no overlay line is
  // expected beside the power line.
  plus.Atom(3, 1, {0xD0, 0x0D, 0xFE, 0xED}).Power(2, 3000).Eeplen();
  EXPECT_EQ((std::vector<std::string>{"Power supply: 3,000 mA"}), AtomFieldLines(DecodeImage(plus.Image())));
}
