#include <gtest/gtest.h>

#include <memory>

#include "hat_eeprom_ctlr.h"
#include "hat_image_writer.h"
#include "sim_24cxx.h"

namespace {
const std::vector<uint8_t> Uuid = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                   0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

// A controller whose chip held the given image at construction.
std::unique_ptr<THat_eeprom_ctlr> Decoded(const std::vector<uint8_t>& image) {
  auto chip = std::make_shared<TSim24Cxx>(static_cast<uint32_t>(image.size()), 32);
  chip->Load(0, image);
  auto ctlr = std::make_unique<THat_eeprom_ctlr>(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr->Init();
  return ctlr;
}

// Decodes a second image with the same controller, as "Load Eeprom" does.
void Reload(THat_eeprom_ctlr& ctlr, std::shared_ptr<TSim24Cxx> chip, const std::vector<uint8_t>& image) {
  chip->Load(0, image);
  ctlr.ReadEeprom();
  ctlr.ParseAtoms();
}
}  // namespace

TEST(AtomParser, BlankAndZeroImagesHoldNoAtoms) {
  for (uint8_t fill : {0xFF, 0x00}) {
    auto ctlr = Decoded(std::vector<uint8_t>(4096, fill));
    const TAtoms& atoms = ctlr->Atoms();
    EXPECT_EQ(0, atoms.header.numatoms);
    EXPECT_EQ(0u, atoms.header.eeplen);
    EXPECT_TRUE(atoms.customs.empty());
    EXPECT_EQ("", ctlr->LastError());
    EXPECT_EQ(static_cast<char>(fill), atoms.header.signature[0]) << "the raw signature stays visible";
  }
}

TEST(AtomParser, DecodesVendorGpioAndCustomAndStepsOverDeviceTree) {
  THatImageWriter w(4096);
  w.Header(4, 0, 1).Vendor(0, Uuid, 0x1234, 0x0102, "ACME", "Board");
  const std::vector<uint8_t> pins = {1, 2, 3, 4, 5, 6, 7};
  w.Gpio(1, 0x15, 0x02, pins).Atom(3, 2, std::vector<uint8_t>(98, 0xDD));
  const uint32_t customHeader = w.Pos();
  std::vector<uint8_t> payload(16);
  for (int i = 0; i < 16; ++i) payload[i] = static_cast<uint8_t>(0xC0 + i);
  w.Atom(4, 3, payload);

  auto ctlr = Decoded(w.Image());
  const TAtoms& atoms = ctlr->Atoms();
  EXPECT_EQ("", ctlr->LastError());
  EXPECT_EQ(4, atoms.header.numatoms);
  EXPECT_EQ(1, atoms.vendor.type);
  EXPECT_EQ(33u, atoms.vendor.dlen);
  EXPECT_EQ(0x76543210u, atoms.vendor.uuid.D1);
  EXPECT_EQ(0xBA98, atoms.vendor.uuid.D2);
  EXPECT_EQ(0xFEDC, atoms.vendor.uuid.D3);
  EXPECT_EQ(0x01, atoms.vendor.uuid.D4[0]);
  EXPECT_EQ(0x1234, atoms.vendor.pid);
  EXPECT_EQ(0x0102, atoms.vendor.pver);
  EXPECT_EQ("ACME", atoms.vendor.vstr);
  EXPECT_EQ("Board", atoms.vendor.pstr);
  EXPECT_EQ(CRC16(w.Image().data() + 12, 39), atoms.vendor.crc16);
  EXPECT_EQ(1, atoms.gpio.count);
  EXPECT_EQ(0x15, atoms.gpio.bank_drive);
  EXPECT_EQ(0x02, atoms.gpio.power);
  EXPECT_EQ(7, atoms.gpio.pins[6]);
  EXPECT_EQ(0, atoms.gpio.pins[7]);
  ASSERT_EQ(1u, atoms.customs.size());
  const TheaCustom& custom = atoms.customs[0];
  EXPECT_EQ(customHeader + 8, custom.position);
  EXPECT_EQ(18u, custom.dlen);
  EXPECT_EQ(3, custom.count);
  EXPECT_EQ(payload, custom.data);
  EXPECT_EQ(CRC16(w.Image().data() + customHeader, 24), custom.crc16);
}

TEST(AtomParser, EmptyVendorStringsAdvanceBy24) {
  THatImageWriter w(4096);
  w.Header(2).Vendor(0, Uuid, 1, 1, "", "").Atom(4, 1, {0xAA});
  auto ctlr = Decoded(w.Image());
  EXPECT_EQ("", ctlr->Atoms().vendor.vstr);
  EXPECT_EQ("", ctlr->Atoms().vendor.pstr);
  ASSERT_EQ(1u, ctlr->Atoms().customs.size());
  EXPECT_EQ(12u + 32 + 8, ctlr->Atoms().customs[0].position);
}

TEST(AtomParser, VendorDlenIsNotUsedToMove) {
  THatImageWriter w(4096);
  w.Header(2).Vendor(0, Uuid, 1, 1, "V", "P", 0x7FFFFFFF).Atom(4, 1, {0xAA, 0xBB});
  auto ctlr = Decoded(w.Image());
  EXPECT_EQ("", ctlr->LastError());
  EXPECT_EQ(0x7FFFFFFFu, ctlr->Atoms().vendor.dlen);
  ASSERT_EQ(1u, ctlr->Atoms().customs.size());
  EXPECT_EQ((std::vector<uint8_t>{0xAA, 0xBB}), ctlr->Atoms().customs[0].data);
}

namespace {
struct TruncatedCase {
  const char* name;
  std::function<void(THatImageWriter&)> lastAtom;  // written after a good custom atom
};

void PrintTo(const TruncatedCase& c, std::ostream* out) { *out << c.name; }

const TruncatedCase Truncated[] = {
    {"header_past_end", [](THatImageWriter& w) { w.At(4096 - 4).AtomHeader(4, 1, 4); }},
    {"vendor_strings_past_end", [](THatImageWriter& w) { w.At(4096 - 40).Vendor(1, Uuid, 1, 1, "ACME", "Board"); }},
    {"vendor_lengths_past_end", [](THatImageWriter& w) { w.At(4096 - 20).AtomHeader(1, 1, 24); }},
    {"gpio_past_end", [](THatImageWriter& w) { w.At(4096 - 39).Gpio(1, 0, 0, {}); }},
    {"custom_past_end", [](THatImageWriter& w) { w.At(4096 - 20).AtomHeader(4, 1, 13); }},
    {"custom_without_crc", [](THatImageWriter& w) { w.AtomHeader(4, 1, 1); }},
    {"device_tree_past_end", [](THatImageWriter& w) { w.AtomHeader(3, 1, 5000); }},
    {"no_wrap_around", [](THatImageWriter& w) { w.AtomHeader(4, 1, 0xFFFFFFF8); }},
};

class AtomParserTruncated : public testing::TestWithParam<TruncatedCase> {};
}  // namespace

TEST_P(AtomParserTruncated, KeepsWhatCameBeforeAndSaysWhy) {
  THatImageWriter w(4096);
  w.Header(3).Atom(4, 0, {1, 2, 3});
  GetParam().lastAtom(w);
  w.At(4096 - 8);  // leave the image's last bytes as the case wrote them
  auto ctlr = Decoded(w.Image());

  EXPECT_EQ("Error parsing datas", ctlr->LastError());
  EXPECT_NE(std::string::npos, ctlr->LastErrorDetail().find("Atom 1")) << ctlr->LastErrorDetail();
  EXPECT_TRUE(ctlr->Initialized());
  ASSERT_EQ(1u, ctlr->Atoms().customs.size()) << "the failing atom is not recorded";
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), ctlr->Atoms().customs[0].data);
  EXPECT_EQ(0, ctlr->Atoms().vendor.type);
  EXPECT_EQ(0, ctlr->Atoms().gpio.type);
}

INSTANTIATE_TEST_SUITE_P(Table, AtomParserTruncated, testing::ValuesIn(Truncated),
                         [](const testing::TestParamInfo<TruncatedCase>& info) { return info.param.name; });

TEST(AtomParser, SecondAtomHeaderBeyondTheEnd) {
  THatImageWriter w(4096);
  w.Header(2).Atom(4, 0, std::vector<uint8_t>(4096 - 12 - 8 - 2 - 4, 0x11));
  ASSERT_EQ(4092u, w.Pos());
  auto ctlr = Decoded(w.Image());
  EXPECT_EQ("Error parsing datas", ctlr->LastError());
  ASSERT_EQ(1u, ctlr->Atoms().customs.size());
  EXPECT_EQ(4072u, ctlr->Atoms().customs[0].dlen);
}

TEST(AtomParser, ImageWithoutSignatureClearsTheEarlierChipsValues) {
  THatImageWriter w(4096);
  w.Header(2).Vendor(0, Uuid, 7, 8, "ACME", "Board").Gpio(1, 3, 4, {9});
  auto chip = TSim24Cxx::For(ec32);
  chip->Load(0, w.Image());
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  ASSERT_EQ("ACME", ctlr.Atoms().vendor.vstr);

  std::vector<uint8_t> other(4096, 0xFF);
  other[0] = 'X';
  Reload(ctlr, chip, other);

  const TAtoms& atoms = ctlr.Atoms();
  EXPECT_EQ("", ctlr.LastError());
  EXPECT_EQ('X', atoms.header.signature[0]);
  EXPECT_EQ(0, atoms.header.version);
  EXPECT_EQ("", atoms.vendor.vstr);
  EXPECT_EQ("", atoms.vendor.pstr);
  EXPECT_EQ(TGUID{}, atoms.vendor.uuid);
  EXPECT_EQ(0, atoms.vendor.pid);
  EXPECT_EQ(0, atoms.vendor.crc16);
  EXPECT_EQ(0, atoms.gpio.pins[0]);
  EXPECT_EQ(0, atoms.gpio.bank_drive);
}

TEST(AtomParser, SignatureEndsAtAZeroByte) {
  std::vector<uint8_t> image(4096, 0);
  image[0] = 'R';
  image[1] = '-';
  auto ctlr = Decoded(image);
  EXPECT_EQ(0, ctlr->Atoms().header.numatoms);
  EXPECT_EQ("", ctlr->LastError());
}
