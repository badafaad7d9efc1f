// What flash asks and tells: the question, fresh UUIDs, progress on a terminal, Ctrl-C.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "atom_decoder.h"
#include "cli_rig.h"
#include "image_files.h"
#include "interrupting_device.h"
#include "uuid_bytes.h"
#include "uuid_text.h"

namespace {
// At namespace scope because the table below keeps a pointer to its characters, which has to stay
// valid while the cases run.
const std::string Question = "Overwrite the EEPROM at 0x50 on /dev/i2c-0? [y/N] ";

// The answer counts when a terminal is there to give it: "y" typed into a pipe is refused with
// status 2, while "n" or no answer at a terminal is status 1. With "-" the input is the image
// itself, so it cannot carry the answer too and --yes is required.
TEST(FlashQuestion, AskedOnATerminalRefusedWithoutOne) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool terminal;
    const char* answer;
    int status;
    bool written;
    const char* said;  // on standard error
  } cases[] = {
      {"no terminal, no --yes", {"flash", "%b.eep"}, false, "y\n", 2, false, "there is no terminal to ask"},
      {"terminal, yes", {"flash", "%b.eep"}, true, "y\n", 0, true, Question.c_str()},
      {"terminal, no", {"flash", "%b.eep"}, true, "n\n", 1, false, "Nothing was written."},
      {"terminal, nothing typed", {"flash", "%b.eep"}, true, "", 1, false, "Nothing was written."},
      {"the image on standard input", {"flash", "-"}, true, "\xFF", 2, false, "give --yes to write"},
      {"erase, no terminal", {"erase"}, false, "", 2, false, "\"Erase the EEPROM at 0x50 on /dev/i2c-0?\""},
      {"erase, terminal, yes", {"erase"}, true, "yes\n", 0, true, "Erase the EEPROM at 0x50 on /dev/i2c-0? [y/N] "},
  };
  for (const auto& c : cases) {
    TCliRig rig;
    const std::vector<uint8_t> image = BoardImage();
    WriteText(rig / "b.eep", Text(image));
    // Zeros rather than blank 0xFF, so that an erase shows as a change just as a flash does.
    rig.chip->Fill(0x00);
    rig.inIsTerminal = c.terminal;
    rig.input = c.answer;
    // The table is built before the rig of its case exists, so its file names carry a % that is
    // resolved here for each rig.
    const std::vector<std::string> args = rig.InDir(c.args);
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(c.status, r.status) << c.what << "\n" << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.said)) << c.what << "\n" << r.err;
    // A refused run must leave every byte at 0x00; any other content means that something reached
    // the chip.
    EXPECT_EQ(c.written, rig.chip->Memory() != std::vector<uint8_t>(4096, 0x00)) << c.what;
  }
}

// Each of these once wrote an all-0xFF image over the board and said "Done, verified.".
TEST(FlashOfNothing, IsRefusedWhateverTheInputAndTheChipIsNotTouched) {
  // A byte order mark, then each character followed by a zero byte: ':' becomes 3A 00. The text is
  // a sound HEX file with one data byte, so the encoding is what leaves it without data.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(":0100000011EE\n:00000001FF\n")) utf16 += std::string{c, '\0'};
  const struct {
    const char* what;
    const char* name;  // nullptr: standard input
    std::string content;
  } cases[] = {
      {"empty file", "b.eep", ""},
      {"HEX file with only its end record", "b.hex", ":00000001FF\n"},
      {"UTF-16 HEX file", "b.hex", utf16},
      {"empty standard input", nullptr, ""},
  };
  for (const auto& c : cases) {
    // Both commands share this rig, so the check of the log at the end covers the two of them
    // together.
    TCliRig rig;
    rig.chip->Fill(0x00);
    std::string file = "-";
    if (c.name) {
      file = rig / c.name;
      WriteText(file, c.content);
    } else {
      rig.input = c.content;
    }
    for (const char* command : {"flash", "production"}) {
      // One side must be a std::string for the comparison to be of text and not of pointers. The
      // production command gets no --yes but needs a log file.
      const TCliResult r = command == std::string("flash") ? rig.Run({"flash", "--yes", file})
                                                           : rig.Run({"production", file, "--log", rig / "log.csv"});
      EXPECT_EQ(1, r.status) << c.what << "\n" << r.err;
      EXPECT_NE(std::string::npos, r.err.find("zorvane-cli: nothing to flash: " + InputName(file) + " holds no data.\n"))
          << c.what << "\n" << r.err;
      EXPECT_EQ(std::string::npos, r.out.find("Done")) << c.what;
    }
    // Stronger than comparing memory: writing bytes equal to those already there would still leave
    // an entry.
    EXPECT_TRUE(rig.chip->Log().empty()) << c.what;
  }
}

// The UUID the chip holds, as the Pi shows it, and the chip decoded.
TDecodedImage Decoded(TCliRig& rig) { return DecodeImage(rig.chip->Memory()); }

// Hat and hatplus share the Platform family, classic has its own. The families differ in their CRC
// and in how the UUID is shown, so a new UUID must be stored, printed and summed by the rules of
// the family the image was built in.
TEST(FreshUuid, EachFlashWritesANewVersion4UuidInTheImagesOwnLayoutWithItsCrcRight) {
  for (const char* layout : {"classic", "hat", "hatplus"}) {
    TCliRig rig;
    // Built with a known UUID, so that the check against BoardUuid below can prove it was
    // replaced.
    ASSERT_EQ(0, rig.Run({"build", "--layout", layout, "-o", rig / "b.hex", "--vendor", "V", "--product", "P",
                          "--product-id", "1", "--product-version", "1", "--uuid", BoardUuid})
                     .status);
    std::vector<std::string> seen;
    for (int run = 0; run < 2; ++run) {
      // The layout given for the flash is not the image's: the image's own counts.
      const TCliResult r = rig.Run({"flash", "--layout", "classic", "--yes", "--fresh-uuid", rig / "b.hex"});
      ASSERT_EQ(0, r.status) << r.err;
      std::smatch printed;
      ASSERT_TRUE(std::regex_search(r.out, printed, std::regex("^UUID (\\S+)\n"))) << r.out;
      const TDecodedImage d = Decoded(rig);
      EXPECT_TRUE(d.problems.empty()) << layout << ": " << d.problems.front().text;
      EXPECT_EQ(std::string(layout) == "classic" ? TLayoutFamily::Classic : TLayoutFamily::Platform, d.layout);
      // Changing the UUID changes the vendor atom's CRC. Going over all entries also shows that
      // the other atoms still carry the kind of CRC their family uses.
      for (const TAtomEntry& e : d.entries)
        EXPECT_EQ(e.storedCrc, d.layout == TLayoutFamily::Platform ? e.arcCrc : e.classicCrc) << layout;
      // The printed text has to match the chip as the image's family shows it, not just be some
      // valid UUID.
      EXPECT_EQ(printed[1], UuidTextFor(d.atoms.vendor.uuid, d.layout));
      // Version and variant have fixed places in the canonical order, so the bytes are put into
      // that order first. A sixth byte (counted from 0) of 0x4B gives 0x40 under the mask, and an
      // eighth of 0xA7 gives 0x80.
      const TUuidBytes bytes = CanonicalBytes(d.atoms.vendor.uuid);
      EXPECT_EQ(0x40, bytes[6] & 0xF0) << printed[1];  // version 4
      EXPECT_EQ(0x80, bytes[8] & 0xC0) << printed[1];  // variant 10
      EXPECT_NE(BoardUuid, CanonicalUuidText(d.atoms.vendor.uuid));
      // Stored as a string of its own, because printed refers to characters in r.out, which is
      // gone when this run ends.
      seen.push_back(printed[1]);
    }
    EXPECT_NE(seen[0], seen[1]) << layout;
  }
}

TEST(FreshUuid, AnImageWithoutAVendorAtomIsRefused) {
  TCliRig rig;
  // A full 4096 bytes, so the file does hold data and the refusal is for the missing atom rather
  // than for an empty input.
  WriteText(rig / "blank.eep", std::string(4096, '\xFF'));
  const TCliResult r = rig.Run({"flash", "--yes", "--fresh-uuid", rig / "blank.eep"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("holds no vendor atom")) << r.err;
  EXPECT_TRUE(rig.chip->Log().empty());
}

TEST(FlashProgress, ABarOnATerminalNothingOnAPipe) {
  for (const bool terminal : {true, false}) {
    TCliRig rig;
    WriteText(rig / "b.eep", Text(BoardImage()));
    // Progress goes to standard error, so that stream decides whether there is a bar, whatever
    // standard output is.
    rig.errIsTerminal = terminal;
    const TCliResult r = rig.Run({"flash", "--yes", rig / "b.eep"});
    ASSERT_EQ(0, r.status);
    if (!terminal) {
      EXPECT_EQ("", r.err);
      continue;
    }
    // Each update returns to the line's start and clears it. The bar has 30 places, rounded down:
    // 1,024 of 4,096 is 7.5, so 7 are filled, and 32 of 96 is 10. Reading and verifying cover the
    // whole chip, writing just three pages of 32 bytes.
    for (const char* piece : {"\r\033[KReading   4,096 of 4,096 bytes [##############################]",
                              "\r\033[KVerifying 1,024 of 4,096 bytes [#######                       ]",
                              "\r\033[KWriting   32 of 96 bytes [##########                    ]",
                              "\r\033[KVerifying", "]\r\033[K"})
      EXPECT_NE(std::string::npos, r.err.find(piece)) << piece << "\n" << r.err;
    // The last character of the clearing sequence: no text may follow it, or the shell's prompt
    // would land behind a leftover bar.
    EXPECT_EQ('K', r.err.back()) << "the line is cleared at the end";
  }
}

// SIGTERM, SIGHUP and SIGPIPE once killed a flash mid-page without a word.
class FlashInterrupted : public testing::TestWithParam<int> {};

TEST_P(FlashInterrupted, StopsAfterThePageInProgressAndSaysWhatChanged) {
  TCliRig rig;
  // Wraps the rig's chip and shares its stop object. The 2 is the number of pages let through
  // before the signal, which the message and the 64 bytes below depend on.
  rig.device = std::make_shared<TInterruptingDevice>(rig.chip, rig.stop, 2, GetParam());
  const std::vector<uint8_t> image = BoardImage();
  WriteText(rig / "b.eep", Text(image));
  const TCliResult r = rig.Run({"flash", "--yes", rig / "b.eep"});
  // The shell's convention for a death by signal: SIGINT is 2 and gives 130, SIGTERM is 15 and
  // gives 143.
  EXPECT_EQ(128 + GetParam(), r.status);
  EXPECT_EQ(
      "zorvane-cli: The flash was stopped. The chip was changed: 2 pages (64 bytes) from 0x0000 to 0x003F were "
      "written.\n",
      r.err);
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 64, rig.chip->Memory().begin()));
  // Byte 64 is the first of the third page and must still be blank.
  EXPECT_EQ(0xFF, rig.chip->Memory()[64]);
  // Guards the line above: if the image held 0xFF here too, a written third page would go
  // unnoticed.
  EXPECT_NE(0xFF, image[64]);
}

// The abbreviation, such as INT or TERM, becomes the end of the test's name, which may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, FlashInterrupted, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });
}  // namespace
