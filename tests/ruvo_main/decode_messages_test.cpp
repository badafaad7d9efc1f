// What the window says after a decode and before a flash, beyond the pages.
#include "decode_messages.h"

#include <gtest/gtest.h>

#include "hat_image_writer.h"

namespace {
TDecodedImage Decoded(const THatImageWriter& writer) { return DecodeImage(writer.Image()); }

// A 4096-byte image whose header announces two atoms, a vendor atom numbered 0 and a GPIO atom
// numbered 1. The other cases break one thing in a copy of it, so whatever is reported comes from
// that one change.
THatImageWriter Good() {
  THatImageWriter image(4096);
  image.Header(2).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {}).Eeplen();
  return image;
}
}  // namespace

TEST(DecodeReport, NothingForAGoodImageOneBoxOtherwise) {
  EXPECT_FALSE(DecodeReport(Decoded(Good()), "").has_value());

  // Erased memory reads as 0xFF, so a blank chip is told as information and not as a broken image.
  const std::optional<TMessage> blank = DecodeReport(DecodeImage(TEpromBuffer(4096, 0xFF)), "");
  ASSERT_TRUE(blank.has_value());
  EXPECT_EQ(TMsgKind::Information, blank->kind);
  EXPECT_EQ("The chip is blank (every byte 0xFF).", blank->text);

  THatImageWriter broken = Good();
  // The HAT header is 12 bytes long, so this goes back to the first atom and writes it again with
  // number 3 where 0 is due. The strings are the same length as before, so the GPIO atom behind it
  // stays where it was.
  broken.At(12).Vendor(3, {}, 1, 1, "ACME", "Board");
  const std::optional<TMessage> problems = DecodeReport(Decoded(broken), "");
  ASSERT_TRUE(problems.has_value());
  EXPECT_EQ(TMsgKind::Warning, problems->kind);
  EXPECT_NE(std::string::npos, problems->detail.find("Atom 0")) << problems->detail;
}

TEST(DecodeReport, TheFlashConfirmationSaysWhatChangesThenWhatTheImageBreaksAndCancelIsTheDefault) {
  // With nothing wrong in the image, the detail is the caller's sentence alone, without a trailing
  // line feed.
  EXPECT_EQ("3 pages differ.", FlashConfirmation(Decoded(Good()), "3 pages differ.").detail);
  THatImageWriter broken = Good();
  // The header now claims 4000 bytes, far more than its two short atoms take.
  broken.Eeplen(4000);
  const TMessage confirm = FlashConfirmation(Decoded(broken), "3 pages differ.");
  EXPECT_EQ("Confirm flash : all previous datas will be destroyed", confirm.text);
  EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Flash}), confirm.buttons);
  EXPECT_EQ(TMsgButton::Cancel, confirm.defaultButton);
  // What changes on the chip comes first, on a line of its own, and the image's problems follow
  // it.
  EXPECT_EQ(0u, confirm.detail.find("3 pages differ.\n")) << confirm.detail;
  EXPECT_NE(std::string::npos, confirm.detail.find("eeplen")) << confirm.detail;
  // An image of zeros counts as blank as well, and the sentence names the byte value that was
  // found.
  EXPECT_EQ("3 pages differ.\nThe image holds no HAT data: The image is blank (every byte 0x00).",
            FlashConfirmation(DecodeImage(TEpromBuffer(4096, 0)), "3 pages differ.").detail);
}
