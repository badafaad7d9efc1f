// --wp-gpio on flash and erase: the line driven only around the writes and the
// verify, released however the command ends, and named when the chip kept nothing.
#include <gtest/gtest.h>

#include "cli_rig.h"
#include "interrupting_device.h"

namespace {
// The board's pull-up protects the chip; the jig's line, driven low, unprotects it.
void WireWriteProtect(TCliRig& rig) {
  // The chip starts protected, as it is with nobody driving the line.
  rig.chip->SetWriteProtect(true);
  // Level 0 lifts the protection and level 1 puts it back. The callbacks hold a reference to the
  // rig, so the rig must outlive their use.
  rig.gpio->onDrive = [&rig](int value) { rig.chip->SetWriteProtect(value != 0); };
  // A released line falls back to the pull-up, so a page written after the release would not be
  // kept.
  rig.gpio->onRelease = [&rig] { rig.chip->SetWriteProtect(true); };
}

// Reduces the recorded events to their text, so that a test can compare the whole sequence at
// once.
std::vector<std::string> Events(const TCliRig& rig) {
  std::vector<std::string> events;
  for (const auto& e : rig.gpio->events) events.push_back(e.what);
  return events;
}

// The comparison is exact: a second drive, a missing release or another order fails it.
const std::vector<std::string> DrivenThenReleased = {"GPIO26=0", "GPIO26 released"};

TEST(WriteProtectLine, FlashAndEraseWriteAProtectedChipWithTheLineDrivenAndReleaseIt) {
  for (const bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erase" : "flash");
    TCliRig rig;
    WireWriteProtect(rig);
    WriteText(rig / "b.eep", Text(BoardImage()));
    // A new simulated chip already reads 0xFF throughout, which is also what erase leaves. Without
    // the zeros, an erase that wrote nothing would pass.
    if (erase) rig.chip->Memory().assign(rig.chip->Memory().size(), 0x00);
    const TCliResult r = erase ? rig.Run({"erase", "--yes", "--wp-gpio", "GPIO26"})
                               : rig.Run({"flash", "--yes", "--wp-gpio", "GPIO26", rig / "b.eep"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(DrivenThenReleased, Events(rig));
    EXPECT_FALSE(rig.gpio->Held());
    const std::vector<uint8_t> meant = erase ? std::vector<uint8_t>(4096, 0xFF) : BoardImage();
    EXPECT_EQ(meant, rig.chip->Memory());
  }
}

TEST(WriteProtectLine, CtrlCDuringTheFlashReleasesTheLine) {
  TCliRig rig;
  WireWriteProtect(rig);
  // The wrapper stores SIGINT in the rig's stop flag after the third page write. It forwards to
  // the same chip, so the write-protect callbacks still act on what is being flashed.
  rig.device = std::make_shared<TInterruptingDevice>(rig.chip, rig.stop, 3);
  WriteText(rig / "b.eep", Text(BoardImage()));
  const TCliResult r = rig.Run({"flash", "--yes", "--wp-gpio", "GPIO26", rig / "b.eep"});
  // 130 is 128 plus SIGINT's number 2, the shell's convention for a program ended by Ctrl-C.
  EXPECT_EQ(130, r.status) << r.err;
  EXPECT_EQ(DrivenThenReleased, Events(rig));
  EXPECT_FALSE(rig.gpio->Held());
}

TEST(WriteProtectLine, AVerifyFailureWithTheLineDrivenNamesItAndTheOtherLevel) {
  TCliRig rig;
  // WireWriteProtect is not called, so driving the line leaves the chip protected and the verify
  // finds the old bytes.
  rig.chip->SetWriteProtect(true);  // the line reaches no WP pin
  WriteText(rig / "b.eep", Text(BoardImage()));
  const TCliResult r = rig.Run({"flash", "--yes", "--wp-gpio", "GPIO26", rig / "b.eep"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("The WP line GPIO26 was driven low (unprotected) through the write and the "
                                          "verify: check that it reaches the chip's WP pin. If the board's WP pin "
                                          "protects when low, say so (--wp-active-low)."))
      << r.err;
  // The general advice to use --wp-gpio must be absent, since the command was already using it.
  EXPECT_EQ(std::string::npos, r.err.find("--wp-gpio LINE")) << r.err;
}

TEST(WriteProtectLine, ALineThatCannotBeHadWritesNothingAndAGivenLineMustBeOne) {
  TCliRig rig;
  // With this set, the recording lines refuse the request, as when another program holds the line.
  rig.gpio->failure = "GPIO line GPIO26 (gpiochip0:26) is held by another program (\"gpioset\"): stop it, then try again.";
  WriteText(rig / "b.eep", Text(BoardImage()));
  TCliResult r = rig.Run({"flash", "--yes", "--wp-gpio", "GPIO26", rig / "b.eep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("zorvane-cli: cannot write the chip: " + *rig.gpio->failure + "\n", r.err);
  // The chip still has its initial 0xFF bytes: the refusal came before the first page write.
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.chip->Memory());

  r = rig.Run({"erase", "--yes", "--wp-active-low"});
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("erase: --wp-active-low needs --wp-gpio.")) << r.err;
}
}  // namespace
