/*
 * Checks how THat_eeprom_ctlr decodes the content of a simulated chip and hands on the result.
 * THatImageWriter builds each image, TParsed puts it on the chip and initialises the controller,
 * and the tests then read its atoms, decoded entries and last error. Reload sends a second image
 * through the same controller, to show that nothing of the first survives. The cases are a sound
 * image, a truncated atom list, a vendor atom with a spoiled CRC and an image without a signature.
 */
#include <gtest/gtest.h>

#include <memory>

#include "atom_decoder.h"
#include "atom_report.h"
#include "hat_eeprom_ctlr.h"
#include "hat_image_writer.h"
#include "sim_24cxx.h"
#include "uuid_text.h"

namespace {
const std::vector<uint8_t> Uuid = THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4",
                                                              TWriterUuidOrder::Reversed);

// A controller whose chip held the given image when it was initialised.
struct TParsed {
  std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32);
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  // The image and the layout must be in place before Init, which reads the chip and decodes it in
  // one go.
  explicit TParsed(const std::vector<uint8_t>& image, TImageLayout layout = ilClassic) {
    chip->Load(0, image);
    ctlr.SetLayout(layout);
    ctlr.Init();
  }
  // Decodes a second image, as "Load Eeprom" does.
  void Reload(const std::vector<uint8_t>& image) {
    chip->Load(0, image);
    // The read refills the buffer that ParseAtoms decodes; the other way round, the old image
    // would be decoded again.
    ctlr.ReadEeprom();
    ctlr.ParseAtoms();
  }
};
}  // namespace

TEST(AtomParser, DecodesThePlatformImageOnTheChip) {
  THatImageWriter w(4096);
  // The ARC checksums decide the layout: it comes out as Platform although TParsed asks for
  // ilClassic by default.
  w.Crc(TWriterCrc::Arc).Header(3).Vendor(0, Uuid, 7, 8, "ACME", "Board").Gpio(1, 0, 0, {});
  w.Atom(4, 2, {1, 2, 3}).Eeplen();
  TParsed p(w.Image());
  EXPECT_EQ("", p.ctlr.LastError());
  const TDecodedImage& d = p.ctlr.Decoded();
  EXPECT_EQ(TLayoutFamily::Platform, d.layout);
  EXPECT_EQ(3u, d.entries.size());
  EXPECT_TRUE(d.problems.empty());
  EXPECT_EQ("f325ec9b-256a-49ef-800b-06e10b83ccf4", CanonicalUuidText(p.ctlr.Atoms().vendor.uuid));
  ASSERT_EQ(1u, p.ctlr.Atoms().customs.size());
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), p.ctlr.Atoms().customs[0].data);
}

TEST(AtomParser, TruncatedListFailsWithItsDetailAndKeepsWhatCameBefore) {
  THatImageWriter w(4096);
  // The second atom claims 5000 bytes in an image of 4096, so it cannot fit, while the first is
  // complete.
  w.Header(2).Atom(4, 0, {1, 2, 3}).AtomHeader(4, 1, 5000);
  TParsed p(w.Image());
  EXPECT_EQ("Error parsing datas", p.ctlr.LastError());
  EXPECT_EQ(TFailureKind::FormatError, p.ctlr.LastFailureKind());
  // The text is the decoder's (tests/hat_format); the facade hands it on unchanged.
  EXPECT_EQ(DecodeImage(w.Image()).failure, p.ctlr.LastErrorDetail());
  EXPECT_NE("", p.ctlr.LastErrorDetail());
  EXPECT_TRUE(p.ctlr.Initialized());
  ASSERT_EQ(1u, p.ctlr.Atoms().customs.size());
  EXPECT_EQ(p.ctlr.LastErrorDetail(), p.ctlr.Decoded().problems.back().text);
}

TEST(AtomParser, TheChosenLayoutDecidesWhenNoCrcTells) {
  THatImageWriter w(4096);
  // With a CRC that matches neither sum, the image itself does not tell its layout.
  w.Header(1, 53, 1).Vendor(0, Uuid, 1, 1, "ACME", "Board").SpoilLastCrc();
  for (const auto& [layout, family] : {std::pair{ilClassic, TLayoutFamily::Classic},
                                       std::pair{ilHat, TLayoutFamily::Platform},
                                       std::pair{ilHatPlus, TLayoutFamily::Platform}}) {
    TParsed p(w.Image(), layout);
    EXPECT_EQ(layout, p.ctlr.Layout());
    EXPECT_EQ(family, p.ctlr.Decoded().layout);
    EXPECT_EQ(TCrcCheck::Bad, p.ctlr.Decoded().entries.at(0).check);
  }
}

TEST(AtomParser, ImageWithoutSignatureClearsTheEarlierChipsValues) {
  THatImageWriter w(4096);
  w.Header(2).Vendor(0, Uuid, 7, 8, "ACME", "Board").Gpio(1, 3, 4, {9});
  TParsed p(w.Image());
  ASSERT_EQ("ACME", p.ctlr.Atoms().vendor.vstr);

  std::vector<uint8_t> other(4096, 0xFF);
  // One wrong byte is enough to lose the signature.
  other[0] = 'X';
  p.Reload(other);

  const TAtoms& atoms = p.ctlr.Atoms();
  EXPECT_EQ("", p.ctlr.LastError());
  EXPECT_EQ('X', atoms.header.signature[0]);
  // The chip holds FF in the version's place, so 0 shows that the field was cleared, not read.
  EXPECT_EQ(0, atoms.header.version);
  EXPECT_EQ("", atoms.vendor.vstr);
  EXPECT_EQ("", atoms.vendor.pstr);
  EXPECT_EQ(TGUID{}, atoms.vendor.uuid);
  EXPECT_EQ(0, atoms.vendor.pid);
  EXPECT_EQ(0, atoms.vendor.crc16);
  EXPECT_EQ(0, atoms.gpio.pins[0]);
  EXPECT_EQ(0, atoms.gpio.bank_drive);
  EXPECT_EQ("No HAT header: the first bytes are 58 FF FF FF FF FF FF FF", HeaderStateText(p.ctlr.Decoded(), TBytesOf::Image));
  EXPECT_TRUE(p.ctlr.Decoded().entries.empty());
  EXPECT_FALSE(p.ctlr.Decoded().hasGpioMap);
}
