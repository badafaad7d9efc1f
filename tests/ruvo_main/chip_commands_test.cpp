// The Eeprom menu's commands without a display: what each asks, what it does to
// the chip and the write-protect line, and what its box says.
#include <gtest/gtest.h>

#include "commands_fixture.h"

namespace {
// Bytes that never repeat like a smaller part's, which a flash would ask about.
std::vector<uint8_t> Pattern(size_t length, uint8_t salt) {
  std::vector<uint8_t> bytes(length);
  // The i / 251 term shifts the sequence by one every 251 bytes, so it does not repeat every 256.
  // Byte 0 is salt, while byte 256 is 3328 + 1 + salt, which is salt + 1 once cut to eight bits.
  // Two salts give arrays that differ at every address.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 251 + salt);
  return bytes;
}

// The cases queue the user's answers on the dialogs first, let a command make its plan, and hand
// that plan to Run. Then they check the outcome's boxes, the chip's memory and the recorded line
// events.
class ChipCommands : public CommandsTest {
 protected:
  // What a write asks before it starts, answered to go on.
  void AnswerWriteQuestions(const std::string& command) {
    // Any name other than "flash" gets the Erase answer, so a new case in a table that calls this
    // needs its own branch if its question has another button.
    dialogs.AnswerMessage(command == "flash" ? TMsgButton::Flash : TMsgButton::Erase);
  }
};

TEST_F(ChipCommands, VerifyComparesTheChipWithTheImageAndWritesNothing) {
  ctlr.SetImage(Pattern(4096, 1));
  const struct {
    const char* name;
    // Each pair is written over a fresh copy of the image. At 0x0123 the image byte is 291 * 13 +
    // 1 + 1 = 3785, or 0xC9, the value the expected detail quotes. At 0x0FFF it is 0x04, so 0x00
    // differs there too.
    std::vector<std::pair<uint32_t, uint8_t>> changed;  // chip bytes unlike the image's
    TMsgKind kind;
    std::string text, detail;
  } cases[] = {
      {"same", {}, TMsgKind::Information, "The chip holds the image.", ""},
      {"two differ", {{0x0123, 0x00}, {0x0FFF, 0x00}}, TMsgKind::Warning, "The chip does not hold the image.",
       "2 bytes differ, the first at address 0x0123 (image 0xC9, chip 0x00)."},
  };
  for (const auto& c : cases) {
    // Reloaded for each case, so the bytes one case changed do not count in the next.
    chip->Load(0, Pattern(4096, 1));
    for (const auto& [address, value] : c.changed) chip->Memory()[address] = value;
    // Copied after the changes went in, so the last check shows that a verify does not repair the
    // differing bytes either.
    const std::vector<uint8_t> held = chip->Memory();
    const std::optional<TCommandOutcome> outcome = Run(chipCommands.Verify());
    ASSERT_TRUE(outcome) << c.name;
    ASSERT_EQ(1u, outcome->boxes.size()) << c.name;
    EXPECT_EQ(c.kind, outcome->boxes[0].kind) << c.name;
    EXPECT_EQ(c.text, outcome->boxes[0].text) << c.name;
    EXPECT_EQ(c.detail, outcome->boxes[0].detail) << c.name;
    EXPECT_EQ(held, chip->Memory()) << c.name;
  }
  EXPECT_TRUE(gpio->events.empty()) << "a verify writes nothing and leaves the write-protect line alone";
}

TEST_F(ChipCommands, FlashAndBlankHoldTheRememberedWriteProtectLineAroundTheirWritesAndReadBack) {
  // The board's pull-up protects the chip: it keeps a write only while the jig drives the line low.
  chip->SetWriteProtect(true);
  // Driving 0 lifts the protection and driving 1 would set it, so a command that drove the line
  // the wrong way would fail its writes.
  gpio->onDrive = [this](int value) { chip->SetWriteProtect(value != 0); };
  gpio->onRelease = [this] { chip->SetWriteProtect(true); };
  const struct {
    const char* name;
    // Making the plan is put off until the loop has set the chip, the image and the answer. Blank
    // asks its question while the plan is made, so an earlier call would find no answer waiting.
    std::function<std::optional<TChipJobPlan>()> start;
    std::vector<uint8_t> after;
  } cases[] = {
      {"flash", [this] { return chipCommands.Flash(Line()); }, Pattern(4096, 1)},
      {"blank", [this] { return chipCommands.Blank(Line()); }, std::vector<uint8_t>(4096, 0xFF)},
  };
  // The flash's question waits for the user: the chip stays protected meanwhile.
  bool drivenWhileAsked = false;
  // This stands between the job and the flash's question. It notes whether a line event has
  // already happened, then passes the planned writes on to ConfirmFlash and returns its answer.
  job.onWrites = [this, &drivenWhileAsked](const TWriteTally& planned) {
    drivenWhileAsked = !gpio->events.empty();
    return chipCommands.ConfirmFlash(planned);
  };
  for (const auto& c : cases) {
    // Salt 7 differs from the image's salt 1 at every address, so the flash has something to write
    // in every page.
    chip->Memory() = Pattern(4096, 7);
    ctlr.SetImage(Pattern(4096, 1));
    // Both records are cleared because the time checks below take the first write and the last log
    // entry as this run's own.
    chip->ClearLog();
    gpio->events.clear();
    AnswerWriteQuestions(c.name);
    const std::optional<TCommandOutcome> outcome = Run(c.start());
    ASSERT_TRUE(outcome) << c.name;
    ASSERT_EQ(1u, outcome->boxes.size()) << c.name;
    EXPECT_EQ("Done", outcome->boxes[0].text) << c.name << ": " << outcome->boxes[0].detail;
    EXPECT_EQ(c.after, chip->Memory()) << c.name;
    // Exactly two events mean the line is driven once for the whole job, not once per page.
    ASSERT_EQ(2u, gpio->events.size()) << c.name;
    EXPECT_EQ("GPIO26=0", gpio->events[0].what) << c.name;
    EXPECT_EQ("GPIO26 released", gpio->events[1].what) << c.name;
    EXPECT_FALSE(drivenWhileAsked) << c.name;
    // Driven from before the first write to after the last read-back.
    ASSERT_FALSE(chip->Log().empty()) << c.name;
    // The two bounds have different sources: the first comes from the writes alone, the last from
    // the whole log, which also takes in the read-back. A release between the last write and its
    // verification would fail the second bound.
    EXPECT_LE(gpio->events[0].us, chip->Writes().front().timeUs) << c.name;
    EXPECT_GE(gpio->events[1].us, chip->Log().back().timeUs) << c.name;
  }
}

TEST_F(ChipCommands, AFlashThatVerifiedClearsTheChangedMarkAndALoadDoesToo) {
  ctlr.SetImage(Pattern(4096, 1));
  image.Edited();
  AnswerWriteQuestions("flash");
  // The empty argument names no write-protect line, so this flash runs without driving one.
  ASSERT_TRUE(Run(chipCommands.Flash({})));
  EXPECT_FALSE(image.Changed());
  image.Edited();
  // The chip is given other contents than the image, so the last check can tell a real load from a
  // buffer that was left alone.
  chip->Fill(0xFF);
  // The image was marked as changed again, so the load asks before it replaces it.
  dialogs.AnswerMessage(TMsgButton::Discard);
  ASSERT_TRUE(Run(chipCommands.Load()));
  EXPECT_FALSE(image.Changed());
  EXPECT_EQ(TEpromBuffer(4096, 0xFF), *ctlr.Buffer());
}
TEST_F(ChipCommands, FlashAsksOnceTheChipIsReadWhatWillChangeAndWritesOnlyWhenAnsweredFlash) {
  // This local array hides the fixture's image object for the rest of the test.
  std::vector<uint8_t> image = Pattern(4096, 1);
  // Flipping every bit guarantees a byte unlike the chip's. 0x10 / 32 is page 0 and 0x45 / 32 is
  // page 2, so the range reads 0x0000–0x005F. Page 1 lies inside it but is equal, hence 2 pages
  // and 64 bytes, not 96.
  image[0x10] ^= 0xFF;
  image[0x45] ^= 0xFF;  // pages 0 and 2 of 32 bytes differ from the chip
  const struct {
    TMsgButton answer;
    std::string text, detail;
    bool written;
  } cases[] = {
      {TMsgButton::Cancel, "The flash was stopped.",
       "The flash was not started: not a byte was written. The chip was not changed.", false},
      {TMsgButton::Closed, "The flash was stopped.",
       "The flash was not started: not a byte was written. The chip was not changed.", false},
      {TMsgButton::Flash, "Done", "2 pages written and verified (64 bytes, 0x0000–0x005F).", true},
  };
  for (const auto& c : cases) {
    // The chip goes back to the unflipped pattern for each answer, so every case starts with the
    // same two pages differing.
    chip->Memory() = Pattern(4096, 1);
    ctlr.SetImage(image);
    dialogs.AnswerMessage(c.answer);
    const std::optional<TCommandOutcome> outcome = Run(chipCommands.Flash({}));
    ASSERT_TRUE(outcome);
    const TMessage& asked = dialogs.Messages().back();
    EXPECT_EQ("Confirm flash : all previous datas will be destroyed", asked.text);
    // A find that returns 0 pins the beginning of the detail and leaves what follows the HAT
    // remark open.
    EXPECT_EQ(0u, asked.detail.find("On /dev/i2c-0 at 0x50, 2 pages of 32 bytes differ, 0x0000–0x005F; the rest of "
                                    "the chip stays as it is.\nThe image holds no HAT data"))
        << asked.detail;
    EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Flash}), asked.buttons);
    EXPECT_EQ(TMsgButton::Cancel, asked.defaultButton) << "Return never writes";
    ASSERT_EQ(1u, outcome->boxes.size());
    EXPECT_EQ(c.text, outcome->boxes[0].text);
    EXPECT_EQ(c.detail, outcome->boxes[0].detail);
    EXPECT_EQ(c.written ? image : Pattern(4096, 1), chip->Memory());
  }
  // A chip that holds the image already: nothing asked, nothing written.
  const size_t asked = dialogs.Messages().size();
  // This relies on the Flash answer being the last row of the table, which leaves the chip equal
  // to the image. No answer is queued, and the unchanged message count shows that no question
  // came.
  const std::optional<TCommandOutcome> again = Run(chipCommands.Flash({}));
  ASSERT_TRUE(again);
  EXPECT_EQ(asked, dialogs.Messages().size());
  EXPECT_EQ("The chip already holds the image: nothing was written.", again->boxes[0].detail);
}

TEST_F(ChipCommands, BlankAsksWhatItErasesWithCancelTheDefaultAndSaysWhatItDid) {
  chip->Memory() = Pattern(4096, 1);
  dialogs.AnswerMessage(TMsgButton::Cancel);
  // Blank asks before there is a job, so a refusal is an empty plan. Flash has to read the chip
  // before it can say what differs, so its refusal comes back as an outcome with a box.
  EXPECT_FALSE(chipCommands.Blank({})) << "no job after Cancel";
  const TMessage& asked = dialogs.Messages().back();
  EXPECT_EQ("Erase the whole 24C32 on /dev/i2c-0 at 0x50?", asked.text);
  EXPECT_EQ("Every byte becomes 0xFF.", asked.detail);
  EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Erase}), asked.buttons);
  EXPECT_EQ(TMsgButton::Cancel, asked.defaultButton);
  EXPECT_EQ(Pattern(4096, 1), chip->Memory());

  dialogs.AnswerMessage(TMsgButton::Erase);
  const std::optional<TCommandOutcome> erased = Run(chipCommands.Blank({}));
  ASSERT_TRUE(erased);
  EXPECT_EQ("Done", erased->boxes[0].text);
  // 4096 bytes in pages of 32 make 128 pages, and the pattern leaves none of them at 0xFF
  // beforehand.
  EXPECT_EQ("The chip is erased: 128 pages set to 0xFF and verified.", erased->boxes[0].detail);
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), chip->Memory());
}

TEST_F(ChipCommands, AStoppedEraseSaysWhatTheChipHoldsWithoutSayingItWasStoppedTwice) {
  chip->Memory() = Pattern(4096, 1);
  // The stop falls in the writing phase after three pages, so the chip is left partly erased and
  // the box has to say so.
  job.StopAfter(TChipPhase::Writing, 3);
  dialogs.AnswerMessage(TMsgButton::Erase);
  const std::optional<TCommandOutcome> stopped = Run(chipCommands.Blank({}));
  ASSERT_TRUE(stopped);
  EXPECT_EQ("The erase was stopped.", stopped->boxes[0].text);
  // The detail must open with the state of the chip. The box's text has already said that the
  // erase was stopped.
  EXPECT_EQ(0u, stopped->boxes[0].detail.find("The chip was changed: 3 pages")) << stopped->boxes[0].detail;
}
}  // namespace
