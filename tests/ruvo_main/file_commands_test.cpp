// The File menu's commands without a display: the image's file and its changed
// mark, which the title shows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "commands_fixture.h"
#include "hat_image_writer.h"
#include "temp_dir.h"

namespace {
using FileCommands = CommandsTest;

TEST_F(FileCommands, TheTitleNamesTheFileAndMarksAChangeUntilTheImageIsSaved) {
  TTempDir dir;
  EXPECT_EQ("Zorvane", image.Title());
  image.Edited();
  EXPECT_EQ("*Zorvane", image.Title());
  dialogs.AnswerSaveFile(dir / "board.hex");
  // A save that works has no box to show.
  EXPECT_TRUE(files.Save().boxes.empty());
  EXPECT_EQ("board.hex — Zorvane", image.Title());
  EXPECT_FALSE(image.Changed());
  image.Edited();
  EXPECT_EQ("*board.hex — Zorvane", image.Title());
  dialogs.AnswerOpenFile(dir / "board.hex");
  // The image was edited after the save, so opening asks first. Discard lets it go on, and the
  // file it reads back clears the mark.
  dialogs.AnswerMessage(TMsgButton::Discard);
  EXPECT_EQ(TPagesToShow::Buffer, files.Open().pages);
  EXPECT_EQ("board.hex — Zorvane", image.Title());
}

TEST_F(FileCommands, AFileThatFailsLeavesTheImageItsFileAndItsMark) {
  TTempDir dir;
  image.Edited();
  // Two ways for an open to fail: a file that does not exist, and a path that is a folder.
  for (const std::string& path : {dir / "missing.hex", dir.Path().string()}) {
    dialogs.AnswerOpenFile(path);
    dialogs.AnswerMessage(TMsgButton::Discard);
    const TCommandOutcome opened = files.Open();
    EXPECT_EQ(TPagesToShow::None, opened.pages) << path;
    ASSERT_EQ(1u, opened.boxes.size()) << path;
    EXPECT_EQ(TMsgKind::Error, opened.boxes[0].kind) << path;
    // The folder in this path does not exist, so the save fails as well and must not take over the
    // name or clear the mark.
    dialogs.AnswerSaveFile(dir / "no folder/board.hex");
    EXPECT_EQ(1u, files.Save().boxes.size()) << path;
    EXPECT_EQ("*Zorvane", image.Title()) << path;
  }
}

// Each command says in the status line what it did, or what failed.
TEST_F(FileCommands, EachCommandSaysInTheStatusLineWhatItCameTo) {
  TTempDir dir;
  THatImageWriter hat(4096);
  hat.Header(2).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {}).Eeplen();
  // Built from a pair of iterators, so the zero bytes inside the image are kept.
  WriteText(dir / "board.eep", std::string(hat.Image().begin(), hat.Image().end()));
  WriteText(dir / "H02.txt", "product_id 1\nproduct_ver 1\nvendor \"A\"\nproduct \"B\"\n");
  // The chip starts erased. The rows below run in order and each builds on what the one before
  // left in the image and on the chip, so moving one changes the expected texts.
  chip->Fill(0xFF);
  const struct {
    const char* what;
    std::function<TCommandOutcome()> run;
    std::string status;
  } cases[] = {
      {"open",
       [&] {
         dialogs.AnswerOpenFile(dir / "board.eep");
         return files.Open();
       },
       "Opened board.eep (Classic layout, 2 atoms) — Atoms > Decode image shows its atoms"},
      {"open fails",
       [&] {
         // The failed open leaves board.eep's image in place, and the save in the next row writes
         // that image.
         dialogs.AnswerOpenFile(dir / "missing.hex");
         return files.Open();
       },
       "Error read hex file"},
      {"save",
       [&] {
         dialogs.AnswerSaveFile(dir / "copy.hex");
         return files.Save();
       },
       "Saved copy.hex"},
      {"verify", [&] { return *Run(chipCommands.Verify()); }, "Verify Eeprom: The chip does not hold the image."},
      {"flash",
       [&] {
         // The header takes 12 bytes, the vendor atom 41 and the GPIO atom 40, together 93. That
         // reaches into the third page of 32, so 3 pages and 96 bytes are written over the erased
         // chip.
         dialogs.AnswerMessage(TMsgButton::Flash);
         return *Run(chipCommands.Flash({}));
       },
       "Flash Eeprom: 3 pages written and verified (96 bytes, 0x0000–0x005F)."},
      {"load", [&] { return *Run(chipCommands.Load()); },
       "Load Eeprom: Classic layout, 2 atoms, read from /dev/i2c-0 at 0x50"},
      {"blank",
       [&] {
         // The three pages just flashed are the ones not at 0xFF, so the erase counts 3 and not
         // the 128 of the whole chip.
         dialogs.AnswerMessage(TMsgButton::Erase);
         return *Run(chipCommands.Blank({}));
       },
       "Blank Eeprom: The chip is erased: 3 pages set to 0xFF and verified."},
      {"import",
       [&] {
         // An import builds its image in the layout that is set, and the status line names that
         // layout.
         ctlr.SetLayout(ilHatPlus);
         dialogs.AnswerFile(TFileChoice::ImportSettings, dir / "H02.txt");
         return files.ImportSettings();
       },
       "Imported H02.txt as a HAT+ image"},
      {"export",
       [&] {
         dialogs.AnswerFile(TFileChoice::ExportSettings, dir / "board.txt");
         return files.ExportSettings();
       },
       "Exported settings to board.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.status, c.run().status) << c.what;
}

// Open, Load and Import replace the image: over changes in no file and on no
// chip they ask first, Cancel the default, and only Discard lets them go on.
TEST_F(FileCommands, WhatReplacesAChangedImageAsksFirstAndCancelKeepsIt) {
  TTempDir dir;
  // Open, Load and Import each bring contents unlike the 0x11 bytes of the edited image. A
  // comparison with those bytes is then enough to tell whether the image was replaced.
  WriteText(dir / "board.eep", std::string(4096, 'x'));
  WriteText(dir / "board.txt", "product_id 1\nproduct_ver 1\nvendor \"A\"\nproduct \"B\"\n");
  ctlr.SetLayout(ilHat);
  chip->Fill(0x5A);
  const struct {
    const char* what;
    // An answer is queued just when a question is expected, so each command can run both with and
    // without one.
    std::function<void(std::optional<TMsgButton> answer)> run;  // no answer: no question expected
    std::string question;
  } cases[] = {
      {"open",
       [&](std::optional<TMsgButton> answer) {
         dialogs.AnswerOpenFile(dir / "board.eep");
         if (answer) dialogs.AnswerMessage(*answer);
         files.Open();
       },
       "Open a file and lose the changes?"},
      {"load",
       [&](std::optional<TMsgButton> answer) {
         if (answer) dialogs.AnswerMessage(*answer);
         Run(chipCommands.Load());
       },
       "Load the chip's image and lose the changes?"},
      {"import",
       [&](std::optional<TMsgButton> answer) {
         dialogs.AnswerFile(TFileChoice::ImportSettings, dir / "board.txt");
         if (answer) dialogs.AnswerMessage(*answer);
         files.ImportSettings();
       },
       "Import settings and lose the changes?"},
  };
  for (const auto& c : cases) {
    const TEpromBuffer edited(4096, 0x11);
    // The image is set first and marked afterwards, so each command meets the same unsaved change.
    ctlr.SetImage(edited);
    image.Edited();
    // Closing the box counts as Cancel. The mark is still there after the first refusal, so the
    // second round is asked again.
    for (TMsgButton answer : {TMsgButton::Cancel, TMsgButton::Closed}) {
      c.run(answer);
      ASSERT_FALSE(dialogs.Messages().empty()) << c.what;
      const TMessage& asked = dialogs.Messages().back();
      EXPECT_EQ(c.question, asked.text) << c.what;
      EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Discard}), asked.buttons) << c.what;
      EXPECT_EQ(TMsgButton::Cancel, asked.defaultButton) << c.what;
      EXPECT_EQ(edited, *ctlr.Buffer()) << c.what;
      EXPECT_TRUE(image.Changed()) << c.what;
    }
    // The same command with the one answer that lets it replace the image.
    c.run(TMsgButton::Discard);
    EXPECT_NE(edited, *ctlr.Buffer()) << c.what;
    // Nothing to lose now: the next one goes on without a word.
    const size_t asked = dialogs.Messages().size();
    ctlr.SetImage(edited);
    // The silent run needs a clear mark. With the mark set the command would ask, and no answer is
    // queued for it.
    if (!image.Changed()) {
      // The message count taken above must not grow, while the image must be replaced all the
      // same.
      c.run(std::nullopt);
      EXPECT_NE(edited, *ctlr.Buffer()) << c.what;
      EXPECT_EQ(asked, dialogs.Messages().size()) << c.what;
    }
  }
}
}  // namespace
