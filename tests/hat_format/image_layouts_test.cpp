/*
 * Builds the same content in the three layouts and compares it with what a separate writer
 * produces. The Layouts table holds what sets them apart: CRC kind, UUID order, header version and
 * whether there is a GPIO atom. Content is the common input for BuildImage, which returns the
 * bytes in use or a failure, while LayOutImage fills a whole buffer; the first test checks both
 * against the same writer. Images are decoded without naming a family, so the decoder has to
 * recognize it from the bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atom_decoder.h"
#include "atom_report.h"
#include "hat_image_writer.h"
#include "image_builder.h"
#include "uuid_text.h"

namespace {
const char UuidCanonical[] = "f325ec9b-256a-49ef-800b-06e10b83ccf4";
const TGUID Uuid = *ParseUuidText(UuidCanonical);

// What one layout is expected to look like in the image; the tests loop over these rows and take
// their choices from them.
struct TLayoutCase {
  TImageLayout layout;
  const char* caption;
  TWriterCrc crc;
  TWriterUuidOrder order;
  uint8_t version;
  // A HAT+ has no GPIO atom, so its atoms after the vendor start at number 1 instead of 2.
  bool gpio;
};

const TLayoutCase Layouts[] = {
    {ilClassic, "Classic layout", TWriterCrc::CcittFalse, TWriterUuidOrder::GuidLayout, 1, true},
    {ilHat, "HAT layout", TWriterCrc::Arc, TWriterUuidOrder::Reversed, 1, true},
    {ilHatPlus, "HAT+ layout", TWriterCrc::Arc, TWriterUuidOrder::Reversed, 2, false},
};

// What the independent writer makes of the same content.
THatImageWriter Expected(const TLayoutCase& c, uint16_t extraAtoms = 0) {
  THatImageWriter w(4096);
  // The length is written as 0; the caller has to call Eeplen() once all atoms are in.
  w.Crc(c.crc).Header(static_cast<uint16_t>((c.gpio ? 2 : 1) + extraAtoms), 0, c.version);
  w.Vendor(0, THatImageWriter::UuidBytes(UuidCanonical, c.order), 0x1234, 2, "ACME", "Board");
  if (c.gpio) w.Gpio(1, 0, 0, {});
  return w;
}

// One entry for each atom row, naming the CRC kind that matched.
std::vector<std::string> CheckColumn(const TDecodedImage& d) {
  std::vector<std::string> column;
  for (const TAtomRow& row : AtomRows(d)) column.push_back(row.check);
  return column;
}

// A valid start for each layout, with no optional atoms; tests change copies of it.
TImageContent Content(TImageLayout layout) {
  TImageContent content;
  content.layout = layout;
  content.vendor = "ACME";
  content.product = "Board";
  content.pid = 0x1234;
  content.pver = 2;
  content.uuid = Uuid;
  return content;
}
}  // namespace

TEST(ImageLayouts, EachLayoutBuildsTheWritersBytesAndDecodesBack) {
  for (const TLayoutCase& c : Layouts) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(std::string(c.caption), LayoutText(c.layout));
    THatImageWriter w = Expected(c);
    // Both comparisons below need the final length: Image() is the full 4096 bytes, Written() just
    // the part in use.
    w.Eeplen();

    TEpromBuffer image(4096, 0);
    const TAtoms atoms = NewAtoms("ACME", "Board", 0x1234, 2, Uuid, c.layout);
    LayOutImage(atoms, FamilyOf(c.layout), image);
    EXPECT_EQ(w.Image(), image);
    const TBuiltImage built = BuildImage(Content(c.layout), 4096);
    EXPECT_EQ("", built.failure.detail);
    EXPECT_EQ(w.Written(), built.bytes);

    const TDecodedImage d = DecodeImage(image);
    // HAT and HAT+ share one family and differ in the header version, which is why the version is
    // checked as well.
    EXPECT_EQ(FamilyOf(c.layout), d.layout);
    EXPECT_EQ(c.version, d.atoms.header.version);
    EXPECT_EQ(atoms.header.eeplen, d.atoms.header.eeplen);
    EXPECT_EQ(Uuid, d.atoms.vendor.uuid);
    EXPECT_EQ(atoms.vendor.crc16, d.atoms.vendor.crc16);
    EXPECT_EQ(c.gpio, d.hasGpioMap);
    const std::string check = c.crc == TWriterCrc::Arc ? "ARC" : "CCITT-FALSE";
    // Two atoms for a layout with a GPIO map, otherwise one; each must match the CRC kind of the
    // layout.
    EXPECT_EQ(std::vector<std::string>(c.gpio ? 2 : 1, check), CheckColumn(d));
    EXPECT_TRUE(d.problems.empty()) << testing::PrintToString(ProblemLines(d));
  }
}

TEST(ImageLayouts, BuildsEveryAtomInThePlatformsOrder) {
  const std::vector<uint8_t> overlay = {0xD0, 0x0D, 0xFE, 0xED, 0, 0, 0, 0x38, 1, 2, 3};
  const std::vector<uint8_t> name = {'m', 'y', '-', 'h', 'a', 't'};
  // Customs of different lengths, so that swapped atoms or a wrong offset to the next atom would
  // show.
  const std::vector<std::vector<uint8_t>> customs = {{0xC0}, {0xC1, 0xC2, 0xC3}};
  TGpioSettings gpio;
  gpio.bankDrive = 0x12;
  gpio.power = 0x01;
  // 0x83 is the in-use bit 0x80 with function 3, which is ALT4, and the default pull.
  gpio.pins[4] = 0x83;
  TGpioBank1Settings bank1;
  bank1.bankDrive = 0x21;
  // Bank 1 starts at GPIO 28, so index 17 is GPIO 45, the last one of the map.
  bank1.pins[17] = 0xA1;
  for (const TLayoutCase& c : Layouts) {
    SCOPED_TRACE(c.caption);
    const bool plus = c.layout == ilHatPlus;
    // A HAT+ carries the name of its overlay, the other two layouts the compiled overlay itself,
    // known by its first bytes d0 0d fe ed.
    const std::vector<uint8_t>& dt = plus ? name : overlay;
    TImageContent content = Content(c.layout);
    if (c.gpio) {
      content.gpio = gpio;
      content.gpioBank1 = bank1;
    } else {
      // The power-supply atom belongs to the HAT+ and takes the last place, where the others have
      // bank 1.
      content.currentSupply = 3000;
    }
    content.deviceTree = dt;
    content.customs = customs;

    THatImageWriter w(4096);
    // The number of the device-tree atom. Four atoms follow from here: device tree, two customs,
    // and bank 1 or power. That makes 6 atoms with a GPIO map and 5 for a HAT+.
    const uint16_t first = c.gpio ? 2 : 1;
    w.Crc(c.crc).Header(static_cast<uint16_t>(first + 4), 0, c.version);
    w.Vendor(0, THatImageWriter::UuidBytes(UuidCanonical, c.order), 0x1234, 2, "ACME", "Board");
    std::vector<uint8_t> pins(28, 0), pins1(18, 0);
    pins[4] = 0x83;
    pins1[17] = 0xA1;
    if (c.gpio) w.Gpio(1, 0x12, 0x01, pins);
    // The device tree has type 3 and customs type 4; the second argument is the atom's running
    // number, which must have no gaps.
    w.Atom(3, first, dt).Atom(4, first + 1, customs[0]).Atom(4, first + 2, customs[1]);
    if (c.gpio)
      w.GpioBank1(first + 3, 0x21, pins1);
    else
      w.Power(first + 3, 3000);
    w.Eeplen();

    const TBuiltImage built = BuildImage(content, 4096);
    ASSERT_EQ("", built.failure.detail);
    EXPECT_EQ(w.Written(), built.bytes);
    const TDecodedImage d = DecodeImage(built.bytes);
    EXPECT_TRUE(d.problems.empty()) << testing::PrintToString(ProblemLines(d));
    EXPECT_EQ(customs[1], d.atoms.customs.at(1).data);
  }
}

TEST(ImageLayouts, BuildRefusesWhatThePiWouldDropOrTheChipCannotHold) {
  // Makes a fresh content for each case, so a change made for one case does not reach the next.
  auto with = [](auto change) {
    TImageContent content = Content(ilHat);
    change(content);
    return content;
  };
  // A GPIO map with default settings still counts as given and is refused for a HAT+. The empty
  // custom is reported by atom number: vendor 0, GPIO 1, customs 2 and 3. The size case adds up to
  // 12 + 41 + 40 + 2010 = 2103 bytes.
  const struct {
    TImageContent content;
    uint32_t capacity;
    std::string failure;
  } cases[] = {
      {with([](TImageContent& c) { c.vendor = std::string(256, 'v'); }), 4096,
       "The vendor text is 256 bytes long; an atom holds at most 255."},
      {with([](TImageContent& c) { c.product = std::string(300, 'p'); }), 4096,
       "The product text is 300 bytes long; an atom holds at most 255."},
      {with([](TImageContent& c) {
         c.layout = ilHatPlus;
         c.gpio = TGpioSettings{};
       }),
       4096, "A GPIO map was given, but the HAT+ layout carries none: HAT+ boards have no GPIO map."},
      {with([](TImageContent& c) {
         c.layout = ilClassic;
         c.deviceTree = {'m', 'y', '-', 'h', 'a', 't'};
       }),
       4096, "The device tree is not a compiled overlay: it does not start with d0 0d fe ed."},
      {with([](TImageContent& c) {
         c.layout = ilHatPlus;
         c.deviceTree = {0xD0, 0x0D, 0xFE, 0xED, 0};
       }),
       4096, "The device tree is a compiled overlay: a HAT+ names its overlay; it does not embed it."},
      {with([](TImageContent& c) {
         c.layout = ilHatPlus;
         c.gpioBank1 = TGpioBank1Settings{};
       }),
       4096, "A GPIO map was given, but the HAT+ layout carries none: HAT+ boards have no GPIO map."},
      {with([](TImageContent& c) { c.currentSupply = 1; }), 4096,
       "A current supply was given, but the HAT layout carries none: only a HAT+ has a power-supply atom."},
      {with([](TImageContent& c) { c.customs = {{1}, {}}; }), 4096,
       "Custom atom 3 is empty: the Pi drops the HAT node."},
      {with([](TImageContent& c) { c.customs = {std::vector<uint8_t>(2000, 1)}; }), 2048,
       "The image needs 2103 bytes, more than the chip's 2048."},
  };
  for (const auto& c : cases) {
    const TBuiltImage built = BuildImage(c.content, c.capacity);
    EXPECT_EQ(c.failure, built.failure.detail);
    EXPECT_EQ(TFailureKind::FormatError, built.failure.kind);
    // A refused build must not hand out part of an image.
    EXPECT_TRUE(built.bytes.empty());
  }
  // 255 is the longest text that fits, so the limit itself is accepted.
  EXPECT_EQ("", BuildImage(with([](TImageContent& c) { c.vendor = std::string(255, 'v'); }), 4096).failure.detail);
}
