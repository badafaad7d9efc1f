// "Program next board": a fresh UUID for every board, flashed and verified, counted
// beside the menu and logged in the CSV chosen on first use.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "window_commands_fixture.h"

namespace {
std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class WindowProduction : public WindowCommands {
 protected:
  WindowProduction() {
    Choose("miInitAtoms");
    Type("eVendor", "ACME");
    Type("eProduct", "Board");
  }
  ~WindowProduction() override { std::remove(log.c_str()); }
  std::string Status() { return w.Find<Gtk::Label>("lStatus").get_text(); }

  const std::string log = testing::TempDir() + "/zorvane-boards-" + std::to_string(getpid()) + ".csv";
};
}  // namespace

TEST_F(WindowProduction, EveryBoardGetsItsOwnUuidAndALogLine) {
  w.dialogs->AnswerLogFile(log);
  Choose("miProgramNext");
  const std::string first = Text("eUUID");
  EXPECT_EQ(*w.ctlr->Buffer(), w.chip->Memory()) << "flashed and verified";
  EXPECT_EQ("Board 1 written and verified: " + first, Status());

  w.chip->Fill(0xFF);  // the next board on the bench
  Choose("miProgramNext");  // the log is not asked for again
  const std::string second = Text("eUUID");
  EXPECT_NE(first, second);
  EXPECT_EQ("Board 2 written and verified: " + second, Status());
  EXPECT_TRUE(Messages().empty()) << Messages()[0].text;
  LayOut(*w.window);
  int width = 0, height = 0;
  w.window->get_size(width, height);
  EXPECT_EQ(700, width) << "the status gives way rather than widen the window";

  const std::vector<std::string> lines = FileLines(log);
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("time,uuid,result", lines[0]);
  EXPECT_NE(std::string::npos, lines[1].find("," + first + ",passed")) << lines[1];
  EXPECT_NE(std::string::npos, lines[2].find("," + second + ",passed")) << lines[2];
}

TEST_F(WindowProduction, AFailedBoardIsLoggedAsFailedAndNotCounted) {
  w.dialogs->AnswerLogFile(log);
  Choose("miProgramNext");
  w.chip->Fill(0xFF);
  w.chip->SetWriteProtect(true);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miProgramNext");

  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Error, Messages()[0].kind);
  EXPECT_EQ("The last board failed; 1 board good so far", Status());
  const std::vector<std::string> lines = FileLines(log);
  ASSERT_EQ(3u, lines.size());
  EXPECT_NE(std::string::npos, lines[2].find(",failed")) << lines[2];
}

// The quit question runs the main loop: a board can end while it waits for the answer.
TEST_F(WindowProduction, ABoardThatEndsWhileTheQuitQuestionWaitsIsLoggedAsItEnded) {
  const auto endTheBoard = [this] {
    w.gate->Release();
    while (w.window->JobRunning()) Glib::MainContext::get_default()->iteration(true);
  };
  w.dialogs->AnswerLogFile(log);
  w.gate->HoldAt(10);
  Start("miProgramNext");
  w.gate->WaitUntilHeld();
  w.dialogs->AnswerMessage(TMsgButton::No, endTheBoard);
  Start("miQuit");
  EXPECT_EQ("Board 1 written and verified: " + Text("eUUID"), Status()) << "no: the result is shown then";

  w.chip->Fill(0xFF);
  w.gate->HoldAt(10);
  Start("miProgramNext");
  w.gate->WaitUntilHeld();
  w.dialogs->AnswerMessage(TMsgButton::Yes, endTheBoard);
  Start("miQuit");

  EXPECT_EQ(2u, Messages().size()) << "the two quit questions only";
  const std::vector<std::string> lines = FileLines(log);
  ASSERT_EQ(3u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find(",passed")) << lines[1];
  EXPECT_NE(std::string::npos, lines[2].find(",passed")) << "yes: logged as it ended, " << lines[2];
}

TEST_F(WindowProduction, NoLogChosenProgramsNothing) {
  w.dialogs->AnswerLogFile(std::nullopt);
  Choose("miProgramNext");
  EXPECT_TRUE(w.chip->Writes().empty());
  EXPECT_EQ("", Status());
}
