/*
 * Applies edits to finished images and compares the result, byte for byte, with an image that a
 * separate writer builds as the edit should leave it. A table row holds the image before, the edit
 * and the image after; the parameterized test fills in both lengths, calls EditImage and compares.
 * The rows show which atoms move and get new numbers, and that atoms not named keep their bytes, a
 * wrong CRC included. The last test covers edits that are refused: these return a failure and no
 * image.
 */
#include "image_edits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "atom_decoder.h"
#include "atom_report.h"
#include "hat_image_writer.h"
#include "uuid_text.h"

namespace {
const char UuidCanonical[] = "9b4ef3a0-1c2d-4e5f-8a6b-7c8d9e0f1a2b";
const char OtherCanonical[] = "01234567-89ab-4def-8123-456789abcdef";
constexpr uint32_t Capacity = 2048;

// CRC kind and UUID order go together: ARC with the reversed bytes, CCITT-FALSE with the GUID
// layout. Deriving one from the other keeps a test image from mixing the two forms.
std::vector<uint8_t> Uuid(const char* text, TWriterCrc crc) {
  return THatImageWriter::UuidBytes(text, crc == TWriterCrc::Arc ? TWriterUuidOrder::Reversed
                                                                 : TWriterUuidOrder::GuidLayout);
}

// Writes the header and atom 0. The atoms argument is the final count, vendor atom included, so
// the caller has to add the other atoms - 1. The length stays 0 until Eeplen() is called.
THatImageWriter Start(uint16_t atoms, uint8_t version = 1, TWriterCrc crc = TWriterCrc::Arc) {
  THatImageWriter w(Capacity);
  w.Crc(crc).Header(atoms, 0, version).Vendor(0, Uuid(UuidCanonical, crc), 1, 2, "ACME", "Board");
  return w;
}

struct TEditCase {
  const char* name;
  // Functions rather than finished writers, so a row builds its images when its test runs.
  std::function<THatImageWriter()> before;
  TImageEdit edit;
  std::function<THatImageWriter()> after;
};

// gtest finds this through the argument's namespace and prints the row's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TEditCase& c, std::ostream* out) { *out << c.name; }

// Lets a table row set the fields it needs and leave the others untouched.
TImageEdit Edit(std::function<void(TImageEdit&)> change) {
  TImageEdit edit;
  change(edit);
  return edit;
}

// Custom indexes in an edit start at 0 and count custom atoms alone: in the first row index 1 is
// the atom numbered 4, after vendor, GPIO, device tree and one custom. The lambdas return a plain
// value, so std::move takes the writer out before the temporary from Start is gone.
const TEditCase EditCases[] = {
    {"set_custom_keeps_the_rest",
     [] { return std::move(Start(5).Gpio(1, 0x93, 1, {0xA1}).Atom(3, 2, {'o'}).Atom(4, 3, {1}).Atom(4, 4, {2})); },
     Edit([](TImageEdit& e) { e.setCustoms = {{1, {7, 7, 7}}}; }),
     [] { return std::move(Start(5).Gpio(1, 0x93, 1, {0xA1}).Atom(3, 2, {'o'}).Atom(4, 3, {1}).Atom(4, 4, {7, 7, 7})); }},
    {"remove_custom_renumbers_what_follows",
     [] { return std::move(Start(5).Gpio(1, 0, 0, {}).Atom(4, 2, {1}).Atom(4, 3, {2}).GpioBank1(4, 0x08, {0x81})); },
     Edit([](TImageEdit& e) { e.removeCustoms = {0}; }),
     [] { return std::move(Start(4).Gpio(1, 0, 0, {}).Atom(4, 2, {2}).GpioBank1(3, 0x08, {0x81})); }},
    {"add_custom_goes_after_the_last_custom",
     [] { return std::move(Start(3, 2).Atom(4, 1, {1}).Power(2, 3000)); },
     Edit([](TImageEdit& e) { e.addCustoms = {{9}, {8, 8}}; }),
     [] { return std::move(Start(5, 2).Atom(4, 1, {1}).Atom(4, 2, {9}).Atom(4, 3, {8, 8}).Power(4, 3000)); }},
    {"add_custom_without_customs_goes_before_bank1",
     [] { return std::move(Start(3).Gpio(1, 0, 0, {}).GpioBank1(2, 0, {})); },
     Edit([](TImageEdit& e) { e.addCustoms = {{9}}; }),
     [] { return std::move(Start(4).Gpio(1, 0, 0, {}).Atom(4, 2, {9}).GpioBank1(3, 0, {})); }},
    {"set_remove_and_add_together_number_as_the_image_was",
     [] { return std::move(Start(4, 2).Atom(4, 1, {1}).Atom(4, 2, {2}).Atom(4, 3, {3})); },
     Edit([](TImageEdit& e) {
       // Indexes mean the image as it was: removing 0 and 1 does not shift index 2. The replaced
       // atom then becomes number 1 and the added one number 2, so 4 - 2 + 1 = 3 atoms remain.
       e.setCustoms = {{2, {0x33}}};
       e.removeCustoms = {0, 1};
       e.addCustoms = {{4}};
     }),
     [] { return std::move(Start(3, 2).Atom(4, 1, {0x33}).Atom(4, 2, {4})); }},
    {"vendor_fields_in_the_classic_form",
     [] { return std::move(Start(2, 1, TWriterCrc::CcittFalse).Gpio(1, 0, 0, {})); },
     Edit([](TImageEdit& e) {
       e.vendor = "Another vendor";
       // An empty text is a value to store, unlike a field that was not set.
       e.product = "";
       e.pid = 0xBEEF;
       e.pver = 7;
       e.uuid = *ParseUuidText(OtherCanonical);
     }),
     [] {
       THatImageWriter w(Capacity);
       // The new UUID has to be stored in the order the image already uses, here the GUID layout.
       w.Header(2).Vendor(0, Uuid(OtherCanonical, TWriterCrc::CcittFalse), 0xBEEF, 7, "Another vendor", "");
       return std::move(w.Gpio(1, 0, 0, {}));
     }},
    {"an_untouched_bad_crc_stays_as_it_is",
     [] { return std::move(Start(3).Gpio(1, 0, 0, {}).SpoilLastCrc().Atom(4, 2, {1})); },
     Edit([](TImageEdit& e) { e.setCustoms = {{0, {5}}}; }),
     [] { return std::move(Start(3).Gpio(1, 0, 0, {}).SpoilLastCrc().Atom(4, 2, {5})); }},
};

class ImageEdits : public testing::TestWithParam<TEditCase> {};
}  // namespace

TEST_P(ImageEdits, ChangeOnlyWhatTheyName) {
  const TEditCase& c = GetParam();
  THatImageWriter before = c.before();
  // Called after the last atom, since the length in the header depends on them all.
  before.Eeplen();
  THatImageWriter after = c.after();
  after.Eeplen();
  const TEditedImage edited = EditImage(before.Image(), c.edit);
  ASSERT_EQ("", edited.failure.detail);
  EXPECT_EQ(after.Image(), edited.image);
  // The counts are compared with each other, not with zero, because one row starts with a spoiled
  // CRC that has to stay reported.
  EXPECT_EQ(DecodeImage(before.Image()).problems.size(), DecodeImage(edited.image).problems.size())
      << testing::PrintToString(ProblemLines(DecodeImage(edited.image)));
}

// The row names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Edits, ImageEdits, testing::ValuesIn(EditCases),
                         [](const testing::TestParamInfo<TEditCase>& info) { return info.param.name; });

TEST(ImageEdits, RefusedEditsChangeNothing) {
  // One custom atom, so 0 is the one valid index. The image takes 12 + 41 + 11 = 64 bytes; adding
  // a custom of 2000 bytes needs 2010 more, hence the 2074 below.
  THatImageWriter w = Start(2, 2);
  w.Atom(4, 1, {1}).Eeplen();
  const struct {
    TImageEdit edit;
    std::string failure;
  } cases[] = {
      {Edit([](TImageEdit& e) { e.setCustoms = {{1, {1}}}; }), "There is no custom atom 1: the image holds 1."},
      {Edit([](TImageEdit& e) { e.removeCustoms = {3}; }), "There is no custom atom 3: the image holds 1."},
      {Edit([](TImageEdit& e) { e.setCustoms = {{0, {}}}; }),
       "The replaced custom atom would be empty: the Pi drops the HAT node for it."},
      {Edit([](TImageEdit& e) { e.addCustoms = {{}}; }),
       "The added custom atom would be empty: the Pi drops the HAT node for it."},
      {Edit([](TImageEdit& e) { e.product = std::string(256, 'p'); }),
       "The product text is 256 bytes long; an atom holds at most 255."},
      {Edit([](TImageEdit& e) { e.addCustoms = {std::vector<uint8_t>(2000, 1)}; }),
       "The edited image needs 2074 bytes, more than the chip's 2048."},
  };
  for (const auto& c : cases) {
    const TEditedImage edited = EditImage(w.Image(), c.edit);
    EXPECT_EQ(c.failure, edited.failure.detail);
    EXPECT_EQ(TFailureKind::FormatError, edited.failure.kind);
    EXPECT_TRUE(edited.image.empty());
  }
  // A blank chip is refused even when the edit asks for nothing.
  EXPECT_EQ("The image has no HAT header to edit.", EditImage(TEpromBuffer(Capacity, 0xFF), TImageEdit{}).failure.detail);
}
