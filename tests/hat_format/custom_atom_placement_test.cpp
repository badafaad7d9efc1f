// A board's custom atom in an image kept whole: where it goes, what moves, what is refused.
#include <gtest/gtest.h>

#include "atom_decoder.h"
#include "image_edits.h"
#include "hat_image_writer.h"

namespace {
const std::vector<uint8_t> Uuid =
    THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed);
const std::vector<uint8_t> Board = {'S', 'N', '1'};

// A platform image (HAT+, or HAT with the bank-1 map): vendor, an overlay's name,
// two custom atoms and, when asked, a bank-1 GPIO map after them.
std::vector<uint8_t> Image(uint32_t size = 4096, bool bank1 = false) {
  THatImageWriter w(size);
  // The first argument is the number of atoms written below, which bank 1 raises from 4 to 5.
  w.Crc(TWriterCrc::Arc).Header(bank1 ? 5 : 4, 0, bank1 ? 1 : 2);  // HAT+ has no GPIO map
  w.Vendor(0, Uuid, 1, 1, "ACME", "Board");
  w.Atom(atDeviceTree, 1, {'a', 'c', 'm', 'e', '-', 'h', 'a', 't'});
  w.Atom(atCustom, 2, {'a'});
  w.Atom(atCustom, 3, {'b', 'b'});
  if (bank1) w.Atom(atGPIOBank1, 4, std::vector<uint8_t>(20, 0));
  w.Eeplen();
  return w.Image();
}

// at() throws on a missing atom, so a wrong index fails the test instead of reading past the
// vector.
std::vector<uint8_t> Customs(const TDecodedImage& d, size_t i) { return d.atoms.customs.at(i).data; }

// The board's atom as production puts it in: in place of custom atom index, or after the others.
TEditedImage PlaceBoardAtom(const std::vector<uint8_t>& image, const std::vector<uint8_t>& data,
                            std::optional<uint16_t> index, TLayoutFamily fallback = TLayoutFamily::Platform) {
  TImageEdit edit;
  // Tests whether an index was given, not its value: index 0 replaces the first custom atom.
  if (index)
    edit.setCustoms.emplace_back(*index, data);
  else
    edit.addCustoms.push_back(data);
  return EditImage(image, edit, fallback);
}

TEST(CustomAtomPlacement, AppendedAfterTheCustomAtomsOrReplacingOneEveryOtherAtomKeptAndEveryCrcRight) {
  const struct {
    const char* what;
    bool bank1;
    std::optional<uint16_t> index;
    std::vector<std::vector<uint8_t>> customs;
    // Expected atom types in image order: 1 vendor, 3 device tree, 4 custom, 5 bank-1 map. An
    // appended atom goes after the last custom atom, so it pushes the bank-1 map back one place.
    std::vector<uint16_t> types;
  } cases[] = {
      {"appended", false, std::nullopt, {{'a'}, {'b', 'b'}, Board}, {1, 3, 4, 4, 4}},
      {"before bank 1", true, std::nullopt, {{'a'}, {'b', 'b'}, Board}, {1, 3, 4, 4, 4, 5}},
      {"replacing 0", false, 0, {Board, {'b', 'b'}}, {1, 3, 4, 4}},
      {"replacing 1", true, 1, {{'a'}, Board}, {1, 3, 4, 4, 5}},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> before = Image(4096, c.bank1);
    // Classic is passed on purpose although the image has ARC CRCs: the fallback must not win over
    // the form the atoms themselves show.
    const TEditedImage edit = PlaceBoardAtom(before, Board, c.index, TLayoutFamily::Classic);
    ASSERT_EQ("", edit.failure.detail) << c.what;
    // The edit returns an image of the full chip size, not just the part in use.
    ASSERT_EQ(before.size(), edit.image.size()) << c.what;
    const TDecodedImage d = DecodeImage(edit.image, TLayoutFamily::Classic);
    EXPECT_EQ(TLayoutFamily::Platform, d.layout) << c.what << ": the CRCs stay in the image's own form";
    EXPECT_TRUE(d.problems.empty()) << c.what << ": " << (d.problems.empty() ? "" : d.problems[0].text);
    std::vector<uint16_t> types;
    for (const TAtomEntry& e : d.entries) types.push_back(e.type);
    EXPECT_EQ(c.types, types) << c.what;
    ASSERT_EQ(c.customs.size(), d.atoms.customs.size()) << c.what;
    for (size_t i = 0; i < c.customs.size(); ++i) EXPECT_EQ(c.customs[i], Customs(d, i)) << c.what << " " << i;
    // The length in the header must follow the edit and end exactly where the last atom ends. The
    // comparison below starts at 12 because the header before it may change with the atom count
    // and length.
    EXPECT_EQ(d.entries.back().End(), d.atoms.header.eeplen) << c.what;
    // The vendor atom and its UUID untouched; past the atoms, erased bytes.
    EXPECT_EQ(std::vector<uint8_t>(before.begin() + 12, before.begin() + d.entries[1].offset),
              std::vector<uint8_t>(edit.image.begin() + 12, edit.image.begin() + d.entries[1].offset))
        << c.what;
    EXPECT_EQ(0xFF, edit.image[d.atoms.header.eeplen]) << c.what;
  }
}

TEST(CustomAtomPlacement, RefusesWhatTheImageCannotTake) {
  const struct {
    const char* what;
    std::vector<uint8_t> image;
    std::vector<uint8_t> data;
    std::optional<uint16_t> index;
    // Indexes count from 0, so an image with 2 custom atoms has no atom 2. In the last case the
    // header and atoms take 12 + 41 + 18 + 11 + 12 = 94 bytes; the new atom adds 8 + 60 + 2 = 70,
    // which gives 164.
    const char* failure;
  } cases[] = {
      {"no such custom atom", Image(), Board, 2, "There is no custom atom 2: the image holds 2."},
      {"empty", Image(), {}, std::nullopt, "The added custom atom would be empty: the Pi drops the HAT node for it."},
      {"erased chip", std::vector<uint8_t>(4096, 0xFF), Board, std::nullopt,
       "The image has no HAT header to edit."},
      {"too large", Image(128), std::vector<uint8_t>(60, 1), std::nullopt,
       "The edited image needs 164 bytes, more than the chip's 128."},
  };
  for (const auto& c : cases) {
    const TEditedImage edit = PlaceBoardAtom(c.image, c.data, c.index);
    EXPECT_EQ(c.failure, edit.failure.detail) << c.what;
    // A refused edit must leave no image behind, so a caller cannot mistake a partial one for a
    // result.
    EXPECT_TRUE(edit.image.empty()) << c.what;
  }
}
}  // namespace
