// The File menu's commands without a display: the image's file and its changed
// mark, which the title shows.
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "temp_dir.h"

namespace {
using FileCommands = CommandsTest;

TEST_F(FileCommands, TheTitleNamesTheFileAndMarksAChangeUntilTheImageIsSaved) {
  TTempDir dir;
  EXPECT_EQ("Zorvane", image.Title());
  image.Edited();
  EXPECT_EQ("*Zorvane", image.Title());
  dialogs.AnswerSaveFile(dir / "board.hex");
  EXPECT_TRUE(files.Save().boxes.empty());
  EXPECT_EQ("board.hex — Zorvane", image.Title());
  EXPECT_FALSE(image.Changed());
  image.Edited();
  EXPECT_EQ("*board.hex — Zorvane", image.Title());
  dialogs.AnswerOpenFile(dir / "board.hex");
  EXPECT_EQ(TPagesToShow::Buffer, files.Open().pages);
  EXPECT_EQ("board.hex — Zorvane", image.Title());
}

TEST_F(FileCommands, AFileThatFailsLeavesTheImageItsFileAndItsMark) {
  TTempDir dir;
  image.Edited();
  for (const std::string& path : {dir / "missing.hex", dir.Path().string()}) {
    dialogs.AnswerOpenFile(path);
    const TCommandOutcome opened = files.Open();
    EXPECT_EQ(TPagesToShow::None, opened.pages) << path;
    ASSERT_EQ(1u, opened.boxes.size()) << path;
    EXPECT_EQ(TMsgKind::Error, opened.boxes[0].kind) << path;
    dialogs.AnswerSaveFile(dir / "no folder/board.hex");
    EXPECT_EQ(1u, files.Save().boxes.size()) << path;
    EXPECT_EQ("*Zorvane", image.Title()) << path;
  }
}
}  // namespace
