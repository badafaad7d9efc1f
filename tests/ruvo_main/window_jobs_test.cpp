// Chip commands run as jobs off the main loop: progress, Cancel, locked commands,
// quitting while one runs, and pages drawn from what the command started from.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "accessible_tree.h"
#include "hat_image_writer.h"
#include "temp_dir.h"
#include "window_commands_fixture.h"

namespace {
// Drives flash, load and quit from the menus against a simulated chip and checks the window, the
// message boxes and the chip's memory. Where a job has to be seen in mid-course, a gate holds it
// at a chosen transfer: the test sets the hold, starts the command, waits until held, looks or
// clicks, then releases the gate and lets FinishJob run to the end. Answers to boxes are queued
// before the box that takes them can open. The chip's test bytes are i * 13 + salt modulo 256, so
// contents made with two different salts differ at every position.
std::vector<uint8_t> Pattern(size_t length, uint8_t salt) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + salt);
  return bytes;
}

// Menu items that must be greyed out while a job runs and usable again after it; the flash test
// walks the list at both moments.
const char* const ChipCommands[] = {"miOpen",      "miSave", "miLoad", "miFlash", "miBlank", "miInitAtoms",
                                    "miValidateAtom", "miC16", "miC32",  "miC64",   "miC128",  "miC256"};

// Adds to the window fixture short ways to read a widget's state by name, and a flash that stands
// still at a known point.
class WindowJobs : public WindowCommands {
 protected:
  bool Shown(const char* name) { return w.Find<Gtk::Widget>(name).get_visible(); }
  bool Sensitive(const char* name) { return w.Find<Gtk::Widget>(name).get_sensitive(); }
  std::string ProgressText() { return w.Find<Gtk::ProgressBar>("pbJob").get_text(); }
  // Starts a flash of the image on screen, confirmed, and holds it at its k-th transfer.
  void StartFlashHeldAt(size_t k) {
    // The hold and the answer to the confirmation come before the start, since the job could
    // otherwise run past the k-th transfer or the question find no answer.
    w.gate->HoldAt(k);
    w.dialogs->AnswerMessage(TMsgButton::Flash);
    Start("miFlash");
    w.gate->WaitUntilHeld();
  }
};
}  // namespace

TEST_F(WindowJobs, AFlashShowsItsProgressAndLocksTheChipCommandsUntilItEnds) {
  w.chip->Load(0, Pattern(4096, 1));
  LoadChipWithoutHeader();
  w.chip->Fill(0xFF);  // every page to write
  StartFlashHeldAt(40);
  EXPECT_TRUE(w.window->JobRunning());
  EXPECT_TRUE(Shown("pbJob"));
  EXPECT_TRUE(Shown("bCancel"));
  EXPECT_EQ("Flash progress", AccessibleName(w.Find<Gtk::ProgressBar>("pbJob")));
  // The phase is left open, as the transfer held may belong to any of the three; the digit class
  // takes commas, so a count such as 4,096 matches.
  EXPECT_TRUE(std::regex_match(ProgressText(), std::regex("(Reading|Writing|Verifying) [0-9,]+ of [0-9,]+ bytes")))
      << ProgressText();
  for (const char* command : ChipCommands) EXPECT_FALSE(Sensitive(command)) << command;
  EXPECT_FALSE(Sensitive("bNewUUID"));
  EXPECT_TRUE(Sensitive("miQuit"));

  double fraction = w.Find<Gtk::ProgressBar>("pbJob").get_fraction();
  // The next hold is set while the job still stands at the first one; set after Release, it could
  // come too late to catch the flash.
  w.gate->HoldAt(100);
  w.gate->Release();
  w.gate->WaitUntilHeld();
  EXPECT_GE(w.Find<Gtk::ProgressBar>("pbJob").get_fraction(), fraction) << "progress never goes back";
  // This answers the result box, which opens when the job ends, so it is queued before the last
  // release.
  w.dialogs->AnswerMessage(TMsgButton::OK);
  w.gate->Release();
  FinishJob(*w.window);

  EXPECT_FALSE(Shown("pbJob"));
  EXPECT_FALSE(Shown("bCancel"));
  for (const char* command : ChipCommands) EXPECT_TRUE(Sensitive(command)) << command;
  // One box from the load without a header, one for the flash confirmation and one for the result,
  // which is why the result is at index 2.
  ASSERT_EQ(3u, Messages().size());
  EXPECT_EQ("Done", Messages()[2].text);
  EXPECT_NE(std::string::npos, Messages()[2].detail.find("written")) << Messages()[2].detail;
}

TEST_F(WindowJobs, CancelStopsAFlashAndSaysWhatTheChipNowHolds) {
  w.chip->Load(0, Pattern(4096, 1));
  LoadChipWithoutHeader();
  w.chip->Fill(0xFF);
  StartFlashHeldAt(60);  // past the read before the writes
  EXPECT_EQ(0u, ProgressText().rfind("Writing ", 0)) << ProgressText();
  w.Find<Gtk::Button>("bCancel").clicked();
  // The click takes effect in the window at once, though the job is still held in its transfer:
  // Cancel cannot be pressed twice and the bar says that it is stopping.
  EXPECT_FALSE(Sensitive("bCancel"));
  EXPECT_NE(std::string::npos, ProgressText().find("Stopping")) << ProgressText();
  w.dialogs->AnswerMessage(TMsgButton::OK);
  w.gate->Release();
  FinishJob(*w.window);

  ASSERT_EQ(3u, Messages().size());
  EXPECT_EQ(TMsgKind::Warning, Messages()[2].kind);
  EXPECT_EQ("The flash was stopped.", Messages()[2].text);
  EXPECT_NE(std::string::npos, Messages()[2].detail.find("The chip was changed:")) << Messages()[2].detail;
  // The chip was all 0xFF before the flash, so memory that equals neither that nor the full image
  // shows a flash stopped partway.
  EXPECT_NE(std::vector<uint8_t>(4096, 0xFF), w.chip->Memory());
  EXPECT_NE(Pattern(4096, 1), w.chip->Memory()) << "stopped before the end";
}

TEST_F(WindowJobs, ACancelledLoadLeavesTheImageAndThePages) {
  w.chip->Load(0, Pattern(4096, 1));
  LoadChipWithoutHeader();
  const std::vector<std::string> dump = Dump();
  // New contents with salt 2 make a leak visible: the first byte would turn from 1 to 2 in the
  // buffer and in the dump.
  w.chip->Load(0, Pattern(4096, 2));
  w.gate->HoldAt(1);
  Start("miLoad");
  w.gate->WaitUntilHeld();
  w.Find<Gtk::Button>("bCancel").clicked();
  w.gate->Release();
  FinishJob(*w.window);

  EXPECT_EQ(1u, Messages().size()) << "the first load's box only";
  EXPECT_EQ(dump, Dump());
  EXPECT_EQ(Pattern(4096, 1), *w.ctlr->Buffer());
}

TEST_F(WindowJobs, QuitDuringAJobAsksAndNoLetsItFinish) {
  InitAndValidate("ACME", "Board", "1", "1");
  StartFlashHeldAt(10);
  // Only the quit question is answered here; the flash confirmation was already answered in
  // StartFlashHeldAt, which makes this the second box.
  w.dialogs->AnswerMessage(TMsgButton::No);
  Start("miQuit");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("Flash Eeprom is running. Stop it after the page in progress and quit?", Messages()[1].text);
  EXPECT_EQ(TMsgButton::No, Messages()[1].defaultButton);
  EXPECT_TRUE(w.window->JobRunning());

  w.dialogs->AnswerMessage(TMsgButton::OK);
  w.gate->Release();
  FinishJob(*w.window);
  ASSERT_EQ(3u, Messages().size());
  EXPECT_EQ("Done", Messages()[2].text);
}

TEST_F(WindowJobs, QuitDuringAJobAnsweredYesStopsItAndClosesTheDevice) {
  InitAndValidate("ACME", "Board", "1", "1");
  StartFlashHeldAt(10);
  // The page in progress goes on a little later: the quit waits for it.
  std::thread later([this] {
    // The release has to come from another thread, because miQuit keeps this one waiting until the
    // page in progress is done. The delay gives the quit time to begin while the job is still
    // held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    w.gate->Release();
  });
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Start("miQuit");
  later.join();
  EXPECT_FALSE(w.window->JobRunning());
  EXPECT_FALSE(w.chip->IsOpen());
  // A result box still waiting in the event queue would open here and raise the count below to
  // three.
  RunPendingEvents();
  EXPECT_EQ(2u, Messages().size()) << "no result box after the quit";
}

TEST_F(WindowJobs, AChipSmallerThanChosenIsNotFlashedWithoutAQuestion) {
  std::vector<uint8_t> contents(4096);  // no shorter period than the chip's own
  // The second term sets the 256-byte blocks apart: i * 13 alone gives 0 at both 0 and 256, but
  // with it index 256 gives 7. Block 15 adds 105, so all sixteen blocks differ and the contents
  // first repeat at 4,096.
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<uint8_t>(i * 13 + (i >> 8) * 7);
  w.chip->Load(0, contents);
  Choose("miC256");
  InitAndValidate("ACME", "Board", "1", "1");  // a 32 KiB image to write
  // Clears what went before, so that the counts of reads and writes below cover the flash alone.
  w.chip->ClearLog();
  w.dialogs->AnswerMessage(TMsgButton::No);  // flash anyway?
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the box after it
  Choose("miFlash");
  ASSERT_EQ(2u, Messages().size()) << "the wrap question comes before the flash's own";
  EXPECT_EQ(
      "The chip's contents repeat every 4,096 bytes: it may be a 24C32, smaller than the 24C256 chosen; flashing "
      "would wrap around and overwrite its start. Flash anyway?",
      Messages()[0].text);
  EXPECT_EQ(TMsgButton::No, Messages()[0].defaultButton);
  EXPECT_EQ("The flash was stopped.", Messages()[1].text);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("not changed")) << Messages()[1].detail;
  // Reading at an address first sends that address as a write, which pairs one write with each
  // read. A page written to the chip would add a write without a read and break the equality.
  EXPECT_TRUE(w.chip->Writes().size() == w.chip->Reads().size()) << "address writes of reads only";
  EXPECT_EQ(contents, w.chip->Memory());
}

// A dump lets other commands run; a capacity chosen meanwhile gives the controller
// a smaller image, which the pages must not read at the old atom positions.
TEST_F(WindowJobs, CapacityChosenDuringTheDumpOfALoadLeavesThePagesWhole) {
  const auto chip = TSim24Cxx::For(ec256);
  TWindowUnderTest big(chip);
  THatImageWriter image(32768);
  image.Header(3).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {});
  // The payload of 32,568 bytes leaves 200 for the header, the other atoms and this atom's own
  // framing, so it runs almost to the end of the 32 KiB image.
  image.Atom(4, 2, std::vector<uint8_t>(32768 - 200, 0x5A)).Eeplen();
  chip->Load(0, image.Image());
  big.Find<Gtk::MenuItem>("miC256").activate();

  auto& dump = big.Find<Gtk::TextView>("mDump");
  bool switched = false;
  // Between the Buffer page's rows and the Custom page's, which is built for this
  // image: events run there too.
  const sigc::connection during = Glib::signal_timeout().connect(
      [&] {
        const std::vector<std::string> lines = MemoLines(dump);
        // The Custom page may not be built yet, so the lookup may give null; that counts as still
        // dumping, just as its initial text does.
        auto* custom = dynamic_cast<Gtk::TextView*>(FindWidget(*big.window, "mCustom"));
        const bool dumping = !lines.empty() && lines[0].rfind("0000:", 0) == 0 &&
                             (custom == nullptr || custom->get_buffer()->get_text() == "Custom data");
        // Returning true keeps the timer going for another look; false, after the switch, ends it
        // so that the capacity changes only once.
        if (!dumping) return true;
        // The last choice stands: the controller ends on 24C32, as checked after the job.
        big.Find<Gtk::MenuItem>("miC16").activate();
        big.Find<Gtk::MenuItem>("miC32").activate();
        switched = true;
        return false;
      },
      1);
  big.Find<Gtk::MenuItem>("miLoad").activate();
  FinishJob(*big.window);
  ASSERT_TRUE(switched);
  // 32,768 bytes at 16 a row make 2,048 rows; the 4,096 bytes of the 24C32 would fill only 256.
  EXPECT_EQ(2048u, MemoLines(dump).size());
  EXPECT_EQ(ec32, big.ctlr->Capacity());
  const std::vector<std::string> payload = MemoLines(big.Find<Gtk::TextView>("mCustom"));
  ASSERT_FALSE(payload.empty());
  // Address 0x7F90 lies far beyond 0x0FFF, the last one of a 24C32, so this row can only come from
  // the image that was loaded.
  EXPECT_EQ(0u, payload.back().rfind("7F90: 5A", 0)) << payload.back();
}

// A file that gave nothing is not flashed at all; one that held more than the
// chip is flashed only when the user says so, No the default.
TEST_F(WindowJobs, FlashOfAFileThatGaveNothingOrMoreThanTheChipRefusesOrAsks) {
  TTempDir dir;
  WriteText(dir / "empty.eep", "");
  WriteText(dir / "big.eep", std::string(5000, 'x'));
  w.chip->Load(0, Pattern(4096, 5));
  w.dialogs->AnswerOpenFile(dir / "empty.eep");
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the load's warning
  Choose("miOpen");
  w.chip->ClearLog();
  // This OK closes the error box; the empty file is refused outright, with no question to answer.
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miFlash");
  EXPECT_EQ("nothing to flash: \"empty.eep\" holds no data.", Messages().back().text);
  EXPECT_EQ(TMsgKind::Error, Messages().back().kind);

  w.dialogs->AnswerOpenFile(dir / "big.eep");
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the load's warning
  Choose("miOpen");
  w.chip->ClearLog();
  w.dialogs->AnswerMessage(TMsgButton::No);
  Choose("miFlash");
  // The 24C32 holds 4,096 bytes, so 5,000 - 4,096 = 904 are lost.
  EXPECT_EQ("\"big.eep\" does not fit the 24C32 chosen: 904 bytes would be lost.", Messages().back().text);
  EXPECT_EQ(TMsgButton::No, Messages().back().defaultButton);
  // The question comes before any transfer: after a No, not even a read is in the log.
  EXPECT_TRUE(w.chip->Log().empty()) << "the chip is not touched";
  EXPECT_EQ(Pattern(4096, 5), w.chip->Memory());
  EXPECT_FALSE(w.window->JobRunning());
}
