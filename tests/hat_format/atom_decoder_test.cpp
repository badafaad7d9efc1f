/*
 * Decodes HAT images built byte by byte with THatImageWriter and compares layout, atoms, CRC
 * checks and problems with what was written. The CRCs of the atoms decide between the platform and
 * the classic layout; the image version settles a tie, and the caller's fallback counts when no
 * CRC matches. One table covers images whose atom list can be walked to its end, a second one
 * lists that break off at atom 1. Further tests look at recorded fields and offsets, chips without
 * a header, and the notes.
 */
#include "atom_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "atom_report.h"
#include "hat_image_writer.h"
#include "uuid_text.h"

namespace {
const char UuidCanonical[] = "f325ec9b-256a-49ef-800b-06e10b83ccf4";
// The same UUID in the two byte orders that occur in images. Both have to come out as
// UuidCanonical, each in the layout it belongs to.
const std::vector<uint8_t> PlatformUuid = THatImageWriter::UuidBytes(UuidCanonical, TWriterUuidOrder::Reversed);
const std::vector<uint8_t> GuidUuid = THatImageWriter::UuidBytes(UuidCanonical, TWriterUuidOrder::GuidLayout);
// Device tree data that has to be recognised as a compiled overlay and not as an overlay name. Its
// 10 bytes reappear in the text of a note.
const std::vector<uint8_t> FdtBlob = {0xD0, 0x0D, 0xFE, 0xED, 0x00, 0x00, 0x01, 0x00, 0x11, 0x22};

using TProblems = std::vector<std::pair<TProblemKind, int>>;

// Reduces each problem to its kind and atom index, so the tables do not depend on the wording.
// Index -1 stands for a problem of the image as a whole. The order is kept and compared too.
TProblems ProblemsOf(const TDecodedImage& d) {
  TProblems found;
  for (const TImageProblem& p : d.problems) found.push_back({p.kind, p.atom});
  return found;
}

// Taken from the rows of the report and not from the entries, so the tables also cover the text a
// user sees for each check.
std::vector<std::string> CheckColumn(const TDecodedImage& d) {
  std::vector<std::string> column;
  for (const TAtomRow& row : AtomRows(d)) column.push_back(row.check);
  return column;
}

// The "bad" text for the atom at [from, from + count) of w's image, in the given CRC.
std::string Bad(const THatImageWriter& w, TWriterCrc crc, uint32_t from, uint32_t count) {
  // The text has 12 characters, such as "bad (0x1234)", and its terminator, so 16 bytes are
  // enough. The number is the CRC computed over the atom, not the wrong one stored in it.
  char text[16];
  std::snprintf(text, sizeof text, "bad (0x%04X)", THatImageWriter::CrcOf(crc, w.Image().data() + from, count));
  return text;
}

// A header and a vendor atom in the given CRC; the caller adds the rest.
THatImageWriter WithVendor(TWriterCrc crc, uint16_t numatoms, uint8_t version = 1) {
  THatImageWriter w(4096);
  // The chosen CRC stays in force for the atoms a caller adds, until the caller chooses another
  // one. The vendor atom takes 8 + 22 + 4 + 5 + 2 = 41 bytes.
  w.Crc(crc).Header(numatoms, 0, version).Vendor(0, PlatformUuid, 1, 1, "ACME", "Board");
  return w;
}
constexpr TWriterCrc Arc = TWriterCrc::Arc;
constexpr TWriterCrc Ccitt = TWriterCrc::CcittFalse;
// 53, the offset of atom 1.
constexpr uint32_t GpioAt = 12 + 41;  // after the header and WithVendor's atom

// One image with the expected outcome. checks has one text for each atom, in image order; fallback
// is passed to the decoder, and layout is what it has to decide on.
struct TDecodeCase {
  std::string name;
  std::vector<uint8_t> image;
  TLayoutFamily fallback;
  TLayoutFamily layout;
  std::vector<std::string> checks;
  TProblems problems;
};

// Lets GoogleTest print a failing case by its name instead of dumping the image.
void PrintTo(const TDecodeCase& c, std::ostream* out) { *out << c.name; }

// Most cases are a correct image with a single deviation, so the expected list also shows that no
// other rule complains. Cases that start from WithVendor have the vendor as atom 0, and what they
// add starts at index 1.
std::vector<TDecodeCase> DecodeCases() {
  using K = TProblemKind;
  const auto P = TLayoutFamily::Platform;
  const auto C = TLayoutFamily::Classic;
  const std::vector<uint8_t> pins(28, 0x03);
  std::vector<TDecodeCase> cases;
  // Takes the image when it is called, so the writer has to be finished by then, including Eeplen,
  // which fills in the total length.
  auto add = [&](std::string name, THatImageWriter& w, TLayoutFamily layout, std::vector<std::string> checks,
                 TProblems problems, TLayoutFamily fallback = TLayoutFamily::Classic) {
    cases.push_back({std::move(name), w.Image(), fallback, layout, std::move(checks), std::move(problems)});
  };
  {
    THatImageWriter w = WithVendor(Arc, 2);
    w.Gpio(1, 0, 0, pins).Eeplen();
    add("platform_hat", w, P, {"ARC", "ARC"}, {});
  }
  {
    THatImageWriter w(4096);
    // No Crc call: the writer then uses CRC-16/CCITT-FALSE, which makes this a classic image.
    w.Header(2).Vendor(0, GuidUuid, 1, 1, "ACME", "Board").Gpio(1, 0, 0, pins).Eeplen();
    add("classic_hat", w, C, {"CCITT-FALSE", "CCITT-FALSE"}, {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 1, 2);
    w.Eeplen();
    add("platform_hat_plus", w, P, {"ARC"}, {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 6);
    w.Gpio(1, 0, 0, {}).Atom(3, 2, FdtBlob).Atom(4, 3, {1}).Atom(4, 4, {2, 3}).Atom(4, 5, {4, 5, 6}).Eeplen();
    add("device_tree_blob_and_customs", w, P, std::vector<std::string>(6, "ARC"), {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2, 2);
    w.Atom(3, 1, {'m', 'y', '-', 'h', 'a', 't'}).Eeplen();
    add("device_tree_name", w, P, {"ARC", "ARC"}, {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4);
    // An atom without data still has its CRC, which is checked as usual; only the missing payload
    // is reported.
    w.Gpio(1, 0, 0, {}).Atom(4, 2, {}).Atom(4, 3, {7}).Eeplen();
    add("empty_custom", w, P, std::vector<std::string>(4, "ARC"), {{K::EmptyCustom, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4);
    // An unknown type is reported but does not end the walk: its dlen leads to the custom atom
    // behind it.
    w.Gpio(1, 0, 0, {}).Atom(7, 2, {1, 2, 3}).Atom(4, 3, {7}).Eeplen();
    add("unknown_type_then_more", w, P, std::vector<std::string>(4, "ARC"), {{K::UnknownType, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    // 0x0000 and 0xFFFF are reported as invalid, a kind of their own, and not as unknown like type
    // 7.
    w.Atom(0x0000, 1, {1}).Atom(0xFFFF, 2, {2}).Eeplen();
    add("invalid_types", w, P, std::vector<std::string>(3, "ARC"), {{K::InvalidType, 1}, {K::InvalidType, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4);
    // 20 data bytes are the right length for this type, so the only fault is the custom atom that
    // follows.
    w.Gpio(1, 0, 0, {}).Atom(5, 2, std::vector<uint8_t>(20, 1)).Atom(4, 3, {7}).Eeplen();
    add("bank1_not_last", w, P, std::vector<std::string>(4, "ARC"), {{K::Bank1NotLast, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    w.Gpio(1, 0, 0, {}).Atom(5, 2, std::vector<uint8_t>(20, 1)).Eeplen();
    add("bank1_last", w, P, std::vector<std::string>(3, "ARC"), {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2, 2);
    w.Gpio(1, 0, 0, {}).Eeplen();
    add("gpio_in_hat_plus", w, P, {"ARC", "ARC"}, {{K::GpioInHatPlus, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4, 2);
    w.Atom(3, 1, {'o', 'v', 'l'}).Atom(4, 2, {1}).Power(3, 3000).Eeplen();
    add("hat_plus_in_full", w, P, std::vector<std::string>(4, "ARC"), {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4);
    w.Gpio(1, 0, 0, {}).Atom(3, 2, FdtBlob).GpioBank1(3, 0, {}).Eeplen();
    add("hat_with_blob_and_bank1", w, P, std::vector<std::string>(4, "ARC"), {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    w.Gpio(1, 0, 0, {}).Power(2, 500).Eeplen();
    add("power_in_hat", w, P, std::vector<std::string>(3, "ARC"), {{K::PowerInHat, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3, 2);
    // In version 2 a power atom is allowed, but nothing may follow it; the power atom is blamed,
    // not the one behind it.
    w.Power(1, 500).Atom(4, 2, {1}).Eeplen();
    add("power_not_last", w, P, std::vector<std::string>(3, "ARC"), {{K::PowerNotLast, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2, 2);
    w.Atom(6, 1, {1, 2, 3, 4, 5}).Eeplen();
    add("power_of_the_wrong_length", w, P, {"ARC", "ARC"}, {{K::PowerWrongLength, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2, 2);
    // The same blob raises no problem in a version 1 image, as device_tree_blob_and_customs shows.
    w.Atom(3, 1, FdtBlob).Eeplen();
    add("compiled_overlay_in_hat_plus", w, P, {"ARC", "ARC"}, {{K::OverlayInHatPlus, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4, 2);
    // Atom 1 starts with a dash, atom 2 contains a line break and atom 3 is empty. Atoms 2 and 3
    // have two problems each: that of being a further device tree comes first, that of the content
    // second.
    w.Atom(3, 1, {'-', 'o'}).Atom(3, 2, {'o', '\n'}).Atom(3, 3, {}).Eeplen();
    add("hat_plus_overlay_names_the_firmware_cannot_look_up_and_more_than_one_device_tree", w, P,
        std::vector<std::string>(4, "ARC"),
        {{K::BadOverlayName, 1}, {K::SecondDeviceTree, 2}, {K::BadOverlayName, 2}, {K::SecondDeviceTree, 3},
         {K::EmptyDeviceTree, 3}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    w.Gpio(1, 0, 0, {}).Atom(3, 2, {}).Eeplen();
    add("hat_empty_device_tree", w, P, std::vector<std::string>(3, "ARC"), {{K::EmptyDeviceTree, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4, 2);
    // The device tree atom is blamed for coming after a custom atom; the custom atom behind it is
    // in order again. The next case but one has the same start in version 1, where the order is
    // free.
    w.Atom(4, 1, {1}).Atom(3, 2, {'o'}).Atom(4, 3, {2}).Eeplen();
    add("hat_plus_custom_before_dt", w, P, std::vector<std::string>(4, "ARC"), {{K::OutOfOrder, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    w.Atom(4, 1, {1}).Atom(3, 2, {'o'}).Eeplen();
    add("hat_order_is_free", w, P, std::vector<std::string>(3, "ARC"), {});
  }
  {
    THatImageWriter w = WithVendor(Arc, 4);
    // A power atom behind bank 1 does not count against bank 1 being last, so only the power atom
    // itself is reported.
    w.Gpio(1, 0, 0, {}).GpioBank1(2, 0, {}).Power(3, 1).Eeplen();
    add("bank1_before_power_is_last", w, P, std::vector<std::string>(4, "ARC"), {{K::PowerInHat, 3}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2);
    // The vendor's CRC still matches and settles the platform layout, so the bad atom is measured
    // against ARC. Its CRC covers 8 + 30 = 38 bytes.
    w.Gpio(1, 0, 0, {}).SpoilLastCrc().Eeplen();
    add("bad_crc", w, P, {"ARC", Bad(w, Arc, GpioAt, 38)}, {{K::CrcMismatch, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2);
    // The count field says 5 where the atom's position in the list is 1.
    w.Gpio(5, 0, 0, {}).Eeplen();
    add("count_not_index", w, P, {"ARC", "ARC"}, {{K::CountNotIndex, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2);
    // The atoms end at 12 + 41 + 40 = 93, not at 200. The difference concerns the header and not
    // an atom, hence index -1.
    w.Gpio(1, 0, 0, {}).Eeplen(200);
    add("eeplen_not_end", w, P, {"ARC", "ARC"}, {{K::EeplenNotEnd, -1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2);
    // 5000 is neither the end of the atoms nor within the 4096 bytes of the image, so two problems
    // are expected. The atoms are still read and checked.
    w.Gpio(1, 0, 0, {}).Eeplen(5000);
    add("eeplen_beyond_chip", w, P, {"ARC", "ARC"}, {{K::EeplenNotEnd, -1}, {K::LargerThanChip, -1}});
  }
  {
    // The length bytes announce 4 + 5 bytes of strings, the dlen holds only "ACME".
    std::vector<uint8_t> data = PlatformUuid;
    // The fixed fields behind the UUID are 2 bytes of product id, 2 of product version and the two
    // string lengths. The CRC covers the data as written, so it matches although the lengths do
    // not.
    data.insert(data.end(), {1, 0, 1, 0, 4, 5, 'A', 'C', 'M', 'E'});
    THatImageWriter w(4096);
    w.Crc(Arc).Header(2).Atom(1, 0, data).Gpio(1, 0, 0, {}).Eeplen();
    add("strings_past_dlen", w, P, {"ARC", "ARC"}, {{K::VendorPastDlen, 0}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    // The right lengths are 30 data bytes for type 2 and 20 for type 5; both atoms here are too
    // short, by 10 and by 2.
    w.Atom(2, 1, std::vector<uint8_t>(20, 0)).Atom(5, 2, std::vector<uint8_t>(18, 0)).Eeplen();
    add("gpio_maps_of_the_wrong_length", w, P, std::vector<std::string>(3, "ARC"),
        {{K::GpioWrongLength, 1}, {K::GpioWrongLength, 2}});
  }
  {
    THatImageWriter w(4096);
    // Each count fits its position, so only the vendor's place is wrong.
    w.Crc(Arc).Header(2).Gpio(0, 0, 0, {}).Vendor(1, PlatformUuid, 1, 1, "A", "B").Eeplen();
    add("vendor_not_first", w, P, {"ARC", "ARC"}, {{K::VendorNotFirst, 1}});
  }
  {
    THatImageWriter w(4096);
    w.Crc(Arc).Header(1).Atom(4, 0, {1}).Eeplen();
    add("no_vendor", w, P, {"ARC"}, {{K::NoVendor, -1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 1, 3);
    // A version that is not known is reported for the image, but its atoms are decoded all the
    // same.
    w.Eeplen();
    add("unknown_version", w, P, {"ARC"}, {{K::UnknownVersion, -1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 3);
    // ARC matches twice and CCITT-FALSE once, so the platform layout wins. The last atom's check
    // still names the CRC that fits, but it counts as a mismatch in this layout.
    w.Gpio(1, 0, 0, {}).Crc(Ccitt).Atom(4, 2, {9, 9}).Eeplen();
    add("mixed_crcs_follow_the_majority", w, P, {"ARC", "ARC", "CCITT-FALSE"}, {{K::CrcMismatch, 2}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2, 2);
    // One match for each CRC. Version 2 settles the tie for the platform, so the CCITT-FALSE atom
    // is the odd one out.
    w.Crc(Ccitt).Atom(4, 1, {9, 9}).Eeplen();
    add("tie_in_hat_plus_is_platform", w, P, {"ARC", "CCITT-FALSE"}, {{K::CrcMismatch, 1}});
  }
  {
    THatImageWriter w = WithVendor(Arc, 2, 1);
    // The same tie in version 1 goes to the classic layout, and now the vendor with its ARC value
    // is the mismatch.
    w.Crc(Ccitt).Gpio(1, 0, 0, {}).Eeplen();
    add("tie_in_hat_is_classic", w, C, {"ARC", "CCITT-FALSE"}, {{K::CrcMismatch, 0}});
  }
  // Both CRCs are spoiled and match neither variant, so the fallback decides. It also decides
  // which CRC the "bad" texts show: over 39 bytes for the vendor (8 + 31) and over 38 for the GPIO
  // atom.
  for (const TLayoutFamily fallback : {P, C}) {
    THatImageWriter w = WithVendor(Arc, 2);
    w.SpoilLastCrc().Gpio(1, 0, 0, {}).SpoilLastCrc().Eeplen();
    const TWriterCrc crc = fallback == P ? Arc : Ccitt;
    add(fallback == P ? "no_match_takes_the_platform_fallback" : "no_match_takes_the_classic_fallback", w, fallback,
        {Bad(w, crc, 12, 39), Bad(w, crc, GpioAt, 38)}, {{K::CrcMismatch, 0}, {K::CrcMismatch, 1}}, fallback);
  }
  return cases;
}

class AtomDecoderTable : public testing::TestWithParam<TDecodeCase> {};
}  // namespace

TEST_P(AtomDecoderTable, FindsTheProblemsAndChecksEveryCrc) {
  const TDecodeCase& c = GetParam();
  // A problem in an atom is no failure: the decoder still has to reach the end of the list, which
  // is why the failure text must be empty for the whole table.
  const TDecodedImage d = DecodeImage(c.image, c.fallback);
  EXPECT_EQ("", d.failure);
  EXPECT_EQ(THeaderState::HatImage, d.headerState);
  EXPECT_EQ(c.layout, d.layout);
  EXPECT_EQ(c.checks, CheckColumn(d));
  EXPECT_EQ(c.problems, ProblemsOf(d)) << testing::PrintToString(ProblemLines(d));
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Images, AtomDecoderTable, testing::ValuesIn(DecodeCases()),
                         [](const testing::TestParamInfo<TDecodeCase>& info) { return info.param.name; });

TEST(AtomDecoder, RecordsEveryAtomAndTheUuidInEitherOrder) {
  const std::vector<uint8_t> pins = {1, 2, 3, 4, 5, 6, 7};
  // Different lengths and contents, so that swapped or merged custom atoms would show.
  const std::vector<uint8_t> first = {0xC0, 0xC1, 0xC2}, second = {0xD0};
  for (const auto& [crc, uuid, layout] :
       {std::tuple{Arc, PlatformUuid, TLayoutFamily::Platform}, std::tuple{Ccitt, GuidUuid, TLayoutFamily::Classic}}) {
    THatImageWriter w(4096);
    w.Crc(crc).Header(5).Vendor(0, uuid, 0x1234, 0x0102, "ACME", "Board").Gpio(1, 0x15, 0x02, pins);
    // Pos() is the offset at which the next atom starts. It has to be read before that atom is
    // written.
    const uint32_t dtAt = w.Pos();
    w.Atom(3, 2, FdtBlob);
    const uint32_t firstAt = w.Pos();
    w.Atom(4, 3, first);
    const uint32_t secondAt = w.Pos();
    w.Atom(4, 4, second).Eeplen();

    const TDecodedImage d = DecodeImage(w.Image());
    ASSERT_EQ(layout, d.layout);
    const TAtoms& atoms = d.atoms;
    EXPECT_EQ(UuidCanonical, CanonicalUuidText(atoms.vendor.uuid));
    EXPECT_EQ(0x1234, atoms.vendor.pid);
    EXPECT_EQ(0x0102, atoms.vendor.pver);
    EXPECT_EQ("ACME", atoms.vendor.vstr);
    EXPECT_EQ("Board", atoms.vendor.pstr);
    // The vendor atom starts at 12, and its CRC covers 8 bytes of header, 22 of fixed fields and 9
    // characters.
    EXPECT_EQ(THatImageWriter::CrcOf(crc, w.Image().data() + 12, 39), atoms.vendor.crc16);
    EXPECT_TRUE(d.hasGpioMap);
    EXPECT_EQ(0x15, atoms.gpio.bank_drive);
    EXPECT_EQ(0x02, atoms.gpio.power);
    // Only seven pins were given: the last of them is pin 6, and the pins after it read as 0.
    EXPECT_EQ(7, atoms.gpio.pins[6]);
    EXPECT_EQ(0, atoms.gpio.pins[7]);
    EXPECT_EQ(3, atoms.dt.type);
    EXPECT_EQ(FdtBlob, atoms.dt.data);
    ASSERT_EQ(2u, atoms.customs.size());
    // position is where the payload starts, 8 bytes behind the start of the atom.
    EXPECT_EQ(firstAt + 8, atoms.customs[0].position);
    EXPECT_EQ(first, atoms.customs[0].data);
    EXPECT_EQ(second, atoms.customs[1].data);
    EXPECT_EQ(4, atoms.customs[1].count);

    ASSERT_EQ(5u, d.entries.size());
    const TAtomEntry& dt = d.entries[2];
    EXPECT_EQ(dtAt, dt.offset);
    EXPECT_EQ(dtAt + 8, dt.dataOffset);
    // The two CRC bytes belong to dlen but are not counted as data.
    EXPECT_EQ(FdtBlob.size(), dt.dataBytes);
    EXPECT_EQ(TDtForm::Blob, dt.dtForm);
    EXPECT_EQ(secondAt, d.entries[4].offset);
    // End() lies behind the CRC, so for the last atom it equals the end of the written list.
    EXPECT_EQ(w.Pos(), d.entries[4].End());
    EXPECT_TRUE(d.problems.empty()) << testing::PrintToString(ProblemLines(d));
  }
}

TEST(AtomDecoder, EveryAtomIsBoundedByItsOwnDlen) {
  // A vendor atom whose dlen holds 5 bytes more than its fields, and one whose
  // strings run past its dlen: either way the GPIO atom is found where dlen ends.
  std::vector<uint8_t> longer = PlatformUuid;
  // String lengths 1 and 1 take "V" and "P"; the five 0xEE bytes behind them belong to the atom
  // but to no field.
  longer.insert(longer.end(), {1, 0, 1, 0, 1, 1, 'V', 'P', 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
  std::vector<uint8_t> shorter = PlatformUuid;
  // Lengths 4 and 5 are announced but only two characters follow: the vendor string is cut to "AC"
  // and nothing is left for the product.
  shorter.insert(shorter.end(), {1, 0, 1, 0, 4, 5, 'A', 'C'});
  for (const auto& [data, vendor, product] :
       {std::tuple{longer, "V", "P"}, std::tuple{shorter, "AC", ""}}) {
    THatImageWriter w(4096);
    w.Crc(Arc).Header(2).Atom(1, 0, data);
    const uint32_t gpioAt = w.Pos();
    w.Gpio(1, 0x42, 0, {}).Eeplen();
    const TDecodedImage d = DecodeImage(w.Image());
    EXPECT_EQ(vendor, d.atoms.vendor.vstr);
    EXPECT_EQ(product, d.atoms.vendor.pstr);
    ASSERT_EQ(2u, d.entries.size());
    EXPECT_EQ(gpioAt, d.entries[1].offset);
    // A value that only the real GPIO atom holds, so reading it proves that the walk went on at
    // the right offset.
    EXPECT_EQ(0x42, d.atoms.gpio.bank_drive);
    EXPECT_EQ((std::vector<std::string>{"ARC", "ARC"}), CheckColumn(d));
  }
}

TEST(AtomDecoder, EmptyVendorStringsTakeNoBytes) {
  THatImageWriter w(4096);
  w.Header(2).Vendor(0, GuidUuid, 1, 1, "", "").Atom(4, 1, {0xAA}).Eeplen();
  const TDecodedImage d = DecodeImage(w.Image());
  EXPECT_EQ("", d.atoms.vendor.vstr);
  EXPECT_EQ("", d.atoms.vendor.pstr);
  ASSERT_EQ(1u, d.atoms.customs.size());
  // A vendor atom without strings takes 8 + 22 + 2 = 32 bytes, so the custom atom starts at 44 and
  // its payload at 52.
  EXPECT_EQ(12u + 32 + 8, d.atoms.customs[0].position);
  EXPECT_FALSE(d.hasGpioMap);
}

namespace {
// An image whose atom 1 cannot be read; write adds that atom once the writer stands at offset at.
struct TTruncatedCase {
  const char* name;
  uint32_t at;  // where atom 1 starts
  std::function<void(THatImageWriter&)> write;
};

void PrintTo(const TTruncatedCase& c, std::ostream* out) { *out << c.name; }

// The first three cross offset 4096: a header at 4092 needs 8 bytes, a vendor atom at 4076 ends at
// 4117, and a dlen of 100 at 4000 ends at 4108. A dlen of 1 is too short for the 2-byte CRC. In
// the last case 200 + 8 + 0xFFFFFFF8 wraps round to 200 in 32 bits, so a plain end check would
// accept it.
const TTruncatedCase Truncated[] = {
    {"header_past_end", 4092, [](THatImageWriter& w) { w.AtomHeader(4, 1, 4); }},
    {"vendor_past_end", 4076, [](THatImageWriter& w) { w.Vendor(1, {}, 1, 1, "ACME", "Board"); }},
    {"custom_past_end", 4000, [](THatImageWriter& w) { w.AtomHeader(4, 1, 100); }},
    {"dlen_without_room_for_the_crc", 200, [](THatImageWriter& w) { w.AtomHeader(4, 1, 1); }},
    {"device_tree_past_end", 200, [](THatImageWriter& w) { w.AtomHeader(3, 1, 5000); }},
    {"no_wrap_around", 200, [](THatImageWriter& w) { w.AtomHeader(4, 1, 0xFFFFFFF8); }},
};

class AtomDecoderTruncated : public testing::TestWithParam<TTruncatedCase> {};
}  // namespace

TEST_P(AtomDecoderTruncated, KeepsWhatCameBeforeAndSaysWhy) {
  const TTruncatedCase& c = GetParam();
  THatImageWriter w(4096);
  // Atom 0 fills the space up to c.at: for 200 it gets 178 data bytes, and 12 + 8 + 178 + 2 = 200.
  w.Header(3).Atom(4, 0, std::vector<uint8_t>(c.at - 12 - 8 - 2, 0x11));
  ASSERT_EQ(c.at, w.Pos());
  c.write(w);
  const TDecodedImage d = DecodeImage(w.Image());

  EXPECT_NE(std::string::npos, d.failure.find("Atom 1")) << d.failure;
  ASSERT_EQ(1u, d.entries.size()) << "the failing atom is not recorded";
  ASSERT_EQ(1u, d.atoms.customs.size());
  // Type 0 marks an atom that was not found; a vendor atom that broke off must not be recorded in
  // part.
  EXPECT_EQ(0, d.atoms.vendor.type);
  EXPECT_EQ(0, d.atoms.gpio.type);
  // Truncation hides where the atoms end: no word on eeplen or a missing vendor.
  EXPECT_EQ((TProblems{{TProblemKind::Truncated, 1}}), ProblemsOf(d));
  EXPECT_EQ(d.failure, d.problems[0].text);
}

INSTANTIATE_TEST_SUITE_P(Table, AtomDecoderTruncated, testing::ValuesIn(Truncated),
                         [](const testing::TestParamInfo<TTruncatedCase>& info) { return info.param.name; });

TEST(AtomDecoder, TruncatedListNamesTheAtomItsOffsetAndItsLength) {
  THatImageWriter w(4096);
  // Atom 0 takes 8 + 3 + 2 = 13 bytes behind the 12-byte header, so atom 1 starts at 25 = 0x0019.
  // Only its header is written, with a dlen larger than the image.
  w.Header(2).Atom(4, 0, {1, 2, 3}).AtomHeader(4, 1, 5000);
  const TDecodedImage d = DecodeImage(w.Image());
  EXPECT_EQ("Atom 1 (type 0x0004) at offset 0x0019: its dlen of 5000 runs past the image end (4096 bytes): "
            "the atom list is truncated or inconsistent.",
            d.failure);
}

TEST(AtomDecoder, ChipsWithoutAHeaderSayWhatTheyHold) {
  // Starts like a signature but breaks off after two characters. That is neither a header nor a
  // blank chip.
  std::vector<uint8_t> zeroAfterR(4096, 0);
  zeroAfterR[0] = 'R';
  zeroAfterR[1] = '-';
  std::vector<uint8_t> text(4096, 0xFF);
  // Ten letters, of which firstBytes holds only the first eight.
  for (int i = 0; i < 10; ++i) text[i] = static_cast<uint8_t>('a' + i);
  const struct {
    std::vector<uint8_t> image;
    THeaderState state;
    std::vector<uint8_t> firstBytes;
  } cases[] = {
      {std::vector<uint8_t>(4096, 0xFF), THeaderState::BlankFF, std::vector<uint8_t>(8, 0xFF)},
      {std::vector<uint8_t>(2048, 0x00), THeaderState::BlankZero, std::vector<uint8_t>(8, 0x00)},
      {zeroAfterR, THeaderState::NoHeader, {'R', '-', 0, 0, 0, 0, 0, 0}},
      {text, THeaderState::NoHeader, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
  };
  for (const auto& c : cases) {
    // With no atoms there are no CRCs to go by, so the fallback passed here has to come back as
    // the layout.
    const TDecodedImage d = DecodeImage(c.image, TLayoutFamily::Platform);
    EXPECT_EQ(c.state, d.headerState);
    EXPECT_EQ(c.firstBytes, d.firstBytes);
    EXPECT_EQ(c.image[0], static_cast<uint8_t>(d.atoms.header.signature[0])) << "the raw signature stays visible";
    EXPECT_EQ(0, d.atoms.header.numatoms);
    EXPECT_EQ(TLayoutFamily::Platform, d.layout);
    EXPECT_TRUE(d.entries.empty());
    // A missing header is told through headerState alone. It is neither a problem nor a failure,
    // and the atom count stays 0 even where the first bytes look like text.
    EXPECT_TRUE(d.problems.empty());
    EXPECT_EQ("", d.failure);
  }
}

TEST(AtomDecoder, ClassicImageIsNotedNotBlamed) {
  THatImageWriter w(4096);
  w.Header(2).Vendor(0, GuidUuid, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {}).Eeplen();
  const TDecodedImage classic = DecodeImage(w.Image());
  EXPECT_TRUE(classic.problems.empty());
  // The classic CRC is correct within its layout, so it leads to a note about other tools and not
  // to a problem.
  EXPECT_EQ((std::vector<std::string>{"Classic layout: every CRC is CRC-16/CCITT-FALSE, so the platform's tools will "
                                      "report its CRCs as mismatches"}),
            classic.notes);

  THatImageWriter p(4096);
  p.Crc(Arc).Header(4).Vendor(0, PlatformUuid, 1, 1, "ACME", "Board").Atom(3, 1, FdtBlob);
  // A terminating zero byte is left out of the name in the note. Control characters are shown
  // escaped: 0x1B becomes the four characters \x1B.
  p.Atom(3, 2, {'o', 'v', 'l', 0}).Atom(3, 3, {'o', 'v', 'l', '\t', 0x1B, '\n'}).Eeplen();
  EXPECT_EQ((std::vector<std::string>{"Atom 1 is a compiled device tree overlay of 10 bytes",
                                      "Atom 2 names the device tree overlay \"ovl\"",
                                      "Atom 3 names the device tree overlay \"ovl\\t\\x1B\\n\""}),
            DecodeImage(p.Image()).notes);
}

TEST(AtomDecoder, RecordsBank1AndThePowerSupply) {
  std::vector<uint8_t> pins(18, 0);
  // The last of the 18 pins of bank 1, so a map that is read too short or shifted would miss it.
  pins[17] = 0xA4;
  THatImageWriter hat(4096);
  hat.Crc(Arc).Header(3).Vendor(0, PlatformUuid, 1, 1, "A", "B").Gpio(1, 0, 0, {}).GpioBank1(2, 0x5A, pins).Eeplen();
  const TDecodedImage h = DecodeImage(hat.Image());
  EXPECT_TRUE(h.hasGpioBank1);
  EXPECT_EQ(0x5A, h.atoms.gpioBank1.bank_drive);
  EXPECT_EQ(0xA4, h.atoms.gpioBank1.pins[17]);
  EXPECT_FALSE(h.hasPower);

  THatImageWriter plus(4096);
  // The value needs more than 16 bits, so a current cut to two bytes would come out as 0x2345.
  plus.Crc(Arc).Header(2, 0, 2).Vendor(0, PlatformUuid, 1, 1, "A", "B").Power(1, 0x00012345).Eeplen();
  const TDecodedImage p = DecodeImage(plus.Image());
  EXPECT_TRUE(p.hasPower);
  EXPECT_EQ(0x00012345u, p.atoms.power.current_ma);
  EXPECT_TRUE(p.problems.empty()) << testing::PrintToString(ProblemLines(p));
}
