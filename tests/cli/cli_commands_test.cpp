// Every command's main path and its exit statuses, end to end on the simulated chip.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "atom_decoder.h"
#include "cli_rig.h"
#include "fake_system_tree.h"
#include "hex_text.h"
#include "uuid_text.h"

namespace {
using TSetup = std::function<void(TCliRig&)>;
using TCheck = std::function<void(TCliRig&, const TCliResult&)>;

// One row of the table that CommandTest runs. The test calls setup on a fresh TCliRig, lets
// rig.InDir turn the "%name" entries of args into paths, runs the command line, and compares the
// exit status and both output streams. Whatever the strings can't express, such as the chip's
// memory, a written file or a line count, goes into check, which gets the same rig after the run.
// The rows share nothing but constants, so they may stand in any order.
struct TCommandCase {
  const char* what;
  // May be nullptr, which leaves the rig as it was constructed. The simulated chip then reads as
  // erased, which the "decode of a blank chip" row relies on.
  TSetup setup;
  std::vector<std::string> args;  // "%name" stands for the file name in the test's folder
  // In these rows 0 means the command did its work, 1 that it failed on a chip or a file or found
  // problems in the image, and 2 that the command line itself was refused.
  int status;
  // An empty string is found in any text, so here it asserts nothing. A row that needs standard
  // output to be empty or exact has to say so in check. This differs from errHas, where empty is a
  // strict demand.
  std::string outHas;  // a piece of standard output
  std::string errHas;  // a piece of standard error; empty: nothing on it
  // The default lets a row end after errHas. The test skips a null check.
  TCheck check = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TCommandCase. Without it a failing case would be reported as a dump of the struct's bytes
// instead of its title.
void PrintTo(const TCommandCase& c, std::ostream* out) { *out << c.what; }

// Has to be defined before CommandCases: the "cut short" row reads Board[8] and Board[9] while the
// table is being built, and objects of one source file are initialised from top to bottom. The
// image fills the default 4096-byte chip, but its header gives a length of 0x5D, that is 93 bytes,
// which is where the 96 bytes of whole pages in the flash rows come from.
const std::vector<uint8_t> Board = BoardImage();

// Sets the simulated memory directly instead of sending it over the bus, so a read or verify row
// doesn't depend on flash working.
void BoardOnChip(TCliRig& rig) { rig.chip->Memory() = Board; }
// Writes the input files that the rows name with "%". The chip is left alone, so a flash row
// starting from here still meets an erased chip.
void BoardFiles(TCliRig& rig) {
  WriteText(rig / "board.eep", Text(Board));
  WriteText(rig / "board.hex", HexFileText(Board));
  // The same board with one defect: decode reports a CRC mismatch in atom 1. Flash refuses this
  // file unless --force is given.
  WriteText(rig / "bad.eep", Text(BoardImage(4096, true)));
  // The four bytes d0 0d fe ed are the magic number that opens a compiled device tree, and build
  // --dt looks for them. What follows is plain text, so the rows rely on the start of the file
  // only, not on a valid tree.
  WriteText(rig / "overlay.dtbo", std::string("\xD0\x0D\xFE\xED", 4) + "overlay body");
  WriteText(rig / "text.dtbo", "not an overlay");
  WriteText(rig / "one.bin", "first custom");
  WriteText(rig / "two.bin", "second");
  // Used twice, as a --dt file and as a --custom file. Build refuses it in both places, each with
  // its own message.
  WriteText(rig / "empty.bin", "");
}
// For verify: the chip and the files hold the same image, and a row then changes single bytes of
// the chip to make them differ.
void Both(TCliRig& rig) {
  BoardOnChip(rig);
  BoardFiles(rig);
}

// Decodes what a command wrote as raw bytes. The file is taken as it is, without padding, so the
// image is as long as the file.
TDecodedImage DecodedFile(TCliRig& rig, const std::string& name) {
  const std::string bytes = ReadText(rig / name);
  return DecodeImage(TEpromBuffer(bytes.begin(), bytes.end()));
}

// The counterpart for Intel HEX files. The buffer has to exist at full chip size before the text
// is decoded into it, and it starts as 0xFF, the erased state, so that addresses without a record
// read like an untouched chip.
TDecodedImage DecodedHexFile(TCliRig& rig, const std::string& name) {
  TEpromBuffer image(4096, 0xFF);
  DecodeHexText(ReadText(rig / name), image);
  return DecodeImage(image);
}

// The options that the shared build rows need, without -o and --layout, which each row chooses for
// itself. The values test number parsing as well: "$10" is hexadecimal and has to arrive as 0x10,
// and "-1" has to be taken as a value, not as an option. Like Board, this has to be defined before
// CommandCases, whose initialiser calls Build.
const std::vector<std::string> BuildArgs = {"build", "--vendor", "ACME", "--product", "Board", "--product-id", "$10",
                                            "--product-version", "-1"};
// Appends a row's own options to a copy of BuildArgs, so the shared list stays the same for the
// next row. Build({"-o", "x.eep"}), for example, gives the build command with its eight words of
// options, followed by -o x.eep.
std::vector<std::string> Build(std::vector<std::string> more) {
  std::vector<std::string> args = BuildArgs;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Where the numbers come from: the image is 93 bytes long, so it fills 3 pages of 32 bytes or 12
// pages of 8, 96 bytes either way, ending at 0x005F. A full flash of an erased 4096-byte chip
// reports just these pages, since the others already hold 0xFF. A file of 5000 bytes exceeds the
// 24C32 by 5000 - 4096 = 904 bytes, and a 4-byte file is padded with 4092.
const TCommandCase CommandCases[] = {
    {"read prints the Buffer page's rows", BoardOnChip, {"read"}, 0, "0000: 52 2D 50 69 01 00 02 00 5D 00", "",
     [](TCliRig&, const TCliResult& r) {
       // 4096 bytes in rows of 16 make 256 lines. The last of them starts at 4096 - 16 = 0x0FF0,
       // which the next line looks for.
       EXPECT_EQ(256, std::count(r.out.begin(), r.out.end(), '\n'));
       EXPECT_NE(std::string::npos, r.out.find("\n0FF0: FF FF"));
     }},
    {"read -o saves HEX by the name", BoardOnChip, {"read", "-o", "%chip.hex"}, 0, "", "",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(HexFileText(Board), ReadText(rig / "chip.hex")); }},
    {"read -o saves raw bytes by the name", BoardOnChip, {"read", "-o", "%chip.bin"}, 0, "", "",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(Text(Board), ReadText(rig / "chip.bin")); }},
    {"read -o saves Intel HEX for any other name", BoardOnChip, {"read", "-o", "%chip.img"}, 0, "", "",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(HexFileText(Board), ReadText(rig / "chip.img")); }},
    {"read -o - writes raw bytes to standard output", BoardOnChip, {"read", "-o", "-"}, 0, "", "",
     [](TCliRig&, const TCliResult& r) { EXPECT_EQ(Text(Board), r.out); }},
    {"read names the device, the cause and the hint",
     [](TCliRig& rig) { rig.chip->SetOpenError(EACCES); }, {"read"}, 1, "",
     "zorvane-cli: cannot read the chip: Could not open /dev/i2c-0: Permission denied. Run as root, or join the i2c "
     "group (sudo adduser $USER i2c) and log in again. zorvane-cli doctor checks each step on the way to the chip.\n"},
    {"a 24C16 elsewhere than 0x50: the hint names the option", nullptr,
     {"read", "--capacity", "24c16", "--address", "0x51"}, 1, "",
     "so it cannot be reached at 0x51 on /dev/i2c-0. Choose address 0x50 (--address).\n"},
    {"decode of the chip: no problems, status 0", BoardOnChip, {"decode"}, 0,
     "UUID :                   " + std::string(BoardUuid), "",
     [](TCliRig&, const TCliResult& r) {
       // The pieces come from different parts of the report, and each is named if it is missing.
       // 0x000C is the offset just past the 12-byte HAT header, where the first atom starts. The
       // sizes add up to the header's length: 12, plus 8 + 33 for the vendor atom, plus 8 + 32 for
       // the GPIO map, makes 93.
       for (const char* piece : {"Signature :              R-Pi", "0  0x0001 vendor info  0x000C  33", "ARC",
                                 "Vendor :                 ACME", "GPIO 21 - 27 :           0x00",
                                 "Problems:\n  No problems found\n"})
         EXPECT_NE(std::string::npos, r.out.find(piece)) << piece << "\n" << r.out;
     }},
    {"decode of a file with a bad CRC: status 1, the reason on standard error", BoardFiles, {"decode", "%bad.eep"}, 1,
     "Atom 1: CRC mismatch", "bad.eep: the Pi would trip over 1 problem, the first: Atom 1: CRC mismatch"},
    {"decode - reads raw bytes from standard input",
     [](TCliRig& rig) { rig.input = Text(Board); }, {"decode", "-"}, 0, "No problems found", ""},
    {"decode of a blank chip says so and fails", nullptr, {"decode"}, 1, "The chip is blank (every byte 0xFF)",
     "zorvane-cli: the EEPROM at 0x50 on /dev/i2c-0: no HAT header: the chip is blank (every byte 0xFF).\n"},
    // A script can trust the status: each reason for 1 in words.
    {"decode of an empty file", [](TCliRig& rig) { WriteText(rig / "empty.eep", ""); }, {"decode", "%empty.eep"}, 1,
     "", "empty.eep: the file is empty.\n",
     [](TCliRig&, const TCliResult& r) { EXPECT_EQ("", r.out); }},
    // As a failed build -o - leaves it.
    {"decode of empty standard input", nullptr, {"decode", "-"}, 1, "", "standard input: the file is empty.\n"},
    {"decode of a file without a HAT header", [](TCliRig& rig) { WriteText(rig / "text.bin", "hello"); },
     {"decode", "%text.bin"}, 1, "No HAT header", "text.bin: no HAT header: the first bytes are 68 65 6C 6C 6F"},
    {"decode of a blank file calls it the image",
     [](TCliRig& rig) { WriteText(rig / "ff.bin", std::string(16, '\xFF')); }, {"decode", "%ff.bin"}, 1,
     "The image is blank (every byte 0xFF)", "ff.bin: no HAT header: the image is blank (every byte 0xFF).\n"},
    {"decode of Intel HEX cut short after the header",
     [](TCliRig& rig) {
       // Keeps 32 of the 93 bytes. The header is complete and still states the full length, so the
       // command can name both numbers. The expected text works out the stated length from header
       // bytes 8 and 9, low byte first: 0x5D + 256 * 0 = 93.
       WriteText(rig / "cut.hex", HexFileText(TEpromBuffer(Board.begin(), Board.begin() + 32)));
     },
     {"decode", "%cut.hex"}, 1, "", "cut.hex: the file ends at byte 32; the image says " + std::to_string(Board[8] + 256 * Board[9]) + ".\n"},
    {"decode of a missing file fails with the file's name", nullptr, {"decode", "%none.hex"}, 1, "",
     "zorvane-cli: cannot load the image: Could not read"},
    {"decode of Intel HEX in a file of another name reads it as HEX",
     [](TCliRig& rig) { WriteText(rig / "board.txt", HexFileText(Board)); }, {"decode", "%board.txt"}, 0,
     "Vendor :                 ACME", ""},
    {"decode - reads Intel HEX from standard input by its content",
     [](TCliRig& rig) { rig.input = HexFileText(Board); }, {"decode", "-"}, 0, "No problems found", ""},
    {"build in the HAT+ layout, as chosen", BoardFiles, Build({"--layout", "hatplus", "-o", "%new.eep"}), 0, "UUID ", "",
     [](TCliRig& rig, const TCliResult& r) {
       // Reads the result back with the decoder rather than comparing bytes, because no --uuid was
       // given and the UUID isn't known beforehand.
       const TDecodedImage d = DecodedFile(rig, "new.eep");
       EXPECT_EQ(2, d.atoms.header.version);
       // The vendor atom alone. The classic HAT build in the next row has a GPIO map as well.
       EXPECT_EQ(1u, d.entries.size());
       EXPECT_EQ(TLayoutFamily::Platform, d.layout);
       EXPECT_EQ(0x10, d.atoms.vendor.pid);
       // The "-1" of BuildArgs, stored in an unsigned 16-bit field.
       EXPECT_EQ(0xFFFF, d.atoms.vendor.pver);
       // front() on an empty list would be undefined, but GoogleTest evaluates the streamed
       // message only when the expectation fails, and then there is at least one problem.
       EXPECT_TRUE(d.problems.empty()) << d.problems.front().text;
       // Ties the two results together: the UUID printed for the user has to be the one stored in
       // the image.
       EXPECT_NE(std::string::npos, r.out.find(CanonicalUuidText(d.atoms.vendor.uuid)));
     }},
    {"build with a UUID, a device tree and two custom atoms", BoardFiles,
     Build({"--layout", "hat", "-o", "%new.hex", "--uuid", BoardUuid, "--dt", "%overlay.dtbo", "--custom", "%one.bin",
            "--custom", "%two.bin"}),
     0, std::string("UUID ") + BoardUuid, "",
     [](TCliRig& rig, const TCliResult&) {
       const TDecodedImage d = DecodedHexFile(rig, "new.hex");
       // ASSERT rather than EXPECT, since entries[2] below would otherwise index past the end. The
       // five are the vendor atom, the GPIO map, the device tree and two custom atoms. ASSERT
       // leaves just this lambda, not the whole test.
       ASSERT_EQ(5u, d.entries.size());
       EXPECT_EQ(atDeviceTree, d.entries[2].type);
       ASSERT_EQ(2u, d.atoms.customs.size());
       // The second --custom on the command line has to stay the second atom; a swapped order
       // would give "first custom" here.
       EXPECT_EQ("second", Text(d.atoms.customs[1].data));
       EXPECT_EQ(BoardUuid, CanonicalUuidText(d.atoms.vendor.uuid));
       EXPECT_TRUE(d.problems.empty());
     }},
    {"build --dt takes a compiled overlay only, in the classic layout", BoardFiles,
     Build({"--layout", "classic", "-o", "%new.hex", "--dt", "%text.dtbo"}), 1, "",
     "text.dtbo is no compiled overlay: it does not start with d0 0d fe ed. An overlay's name goes with --dt-name."},
    {"build --dt takes a compiled overlay only, in the HAT layout", BoardFiles,
     Build({"--layout", "hat", "-o", "%new.hex", "--dt", "%text.dtbo"}), 1, "", "text.dtbo is no compiled overlay"},
    {"build --dt takes a compiled overlay only, never an empty file", BoardFiles,
     Build({"--layout", "hat", "-o", "%new.hex", "--dt", "%empty.bin"}), 1, "", "empty.bin is no compiled overlay"},
    {"build --dt in the HAT+ layout: the overlay is given by name only", BoardFiles,
     Build({"-o", "%new.hex", "--dt", "%overlay.dtbo"}), 2, "",
     "build: --dt gives a compiled overlay, which only the HAT layout has: add --layout hat (the platform's "
     "builder: -v1). A HAT+ names its overlay with --dt-name."},
    {"build --dt-name keeps the overlay-name rule", BoardFiles, Build({"-o", "%new.hex", "--dt-name", "-bad"}), 2, "",
     "build: --dt-name \"-bad\" starts with \"-\": an overlay's name starts with a letter or a digit."},
    {"build --dt-name: no line end in an overlay's name", BoardFiles,
     Build({"--layout", "hat", "-o", "%new.hex", "--dt-name", "name\n"}), 2, "",
     "build: --dt-name \"name\\n\" holds a line end."},
    {"build --vendor: no control bytes", BoardFiles,
     {"build", "-o", "%n.hex", "--vendor", "A\x1b" "B", "--product", "P", "--product-id", "1", "--product-version", "1"},
     2, "", "build: --vendor \"A\\x1BB\" holds the control byte 0x1B: the Pi shows it as text"},
    {"build refuses an empty custom atom", BoardFiles, Build({"-o", "%new.hex", "--custom", "%empty.bin"}), 1, "",
     "is empty: the Pi drops the HAT node"},
    {"build: a number out of the window's range", nullptr,
     {"build", "-o", "%n.hex", "--vendor", "V", "--product", "P", "--product-id", "65536", "--product-version", "1"}, 2,
     "", "\"65536\" is out of range: product id and version lie between -32768 and 65535."},
    {"build: no number at all", nullptr,
     {"build", "-o", "%n.hex", "--vendor", "V", "--product", "P", "--product-id", "one", "--product-version", "1"}, 2,
     "", "\"one\" is an invalid integer."},
    {"build: a missing option", nullptr, {"build", "-o", "%n.hex", "--vendor", "V"}, 2, "", "--product is missing."},
    {"flash --yes writes and verifies", BoardFiles, {"flash", "--yes", "%board.hex"}, 0,
     "Done, verified. The chip was changed: 3 pages (96 bytes) from 0x0000 to 0x005F were written.", "",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(Board, rig.chip->Memory()); }},
    {"flash refuses an image with problems", BoardFiles, {"flash", "--yes", "%bad.eep"}, 1, "",
     "zorvane-cli: problem: Atom 1: CRC mismatch",
     [](TCliRig& rig, const TCliResult& r) {
       // The refusal has to say that the chip is unchanged, and the empty log below proves it: no
       // transfer took place, not even a read.
       EXPECT_NE(std::string::npos, r.err.find("Nothing was written")) << r.err;
       EXPECT_TRUE(rig.chip->Log().empty());
     }},
    {"flash --force writes it all the same", BoardFiles, {"flash", "--yes", "--force", "%bad.eep"}, 0, "Done, verified.",
     "written all the same",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(BoardImage(4096, true), rig.chip->Memory()); }},
    {"flash onto a write-protected chip: the hints name options, never a menu",
     [](TCliRig& rig) {
       // The default chip is still erased here, so the image can't be there by chance and the
       // verification after the write has to fail.
       BoardFiles(rig);
       rig.chip->SetWriteProtect(true);
     },
     {"flash", "-y", "%board.eep"}, 1, "", "zorvane-cli: the chip does not hold the image: Verify failed: ",
     [](TCliRig&, const TCliResult& r) {
       EXPECT_NE(std::string::npos, r.err.find("write-protect jumper or pad, or drive its WP pin while writing "
                                               "(--wp-gpio LINE). If it is smaller, choose its size (--capacity).")) << r.err;
       // "Settings" would point to a menu, which a command line doesn't have. The hints have to
       // name options such as --wp-gpio and --capacity instead.
       EXPECT_EQ(std::string::npos, r.err.find("Settings")) << r.err;
     }},
    {"flash --range content writes the image's own pages and leaves the rest",
     [](TCliRig& rig) {
       BoardFiles(rig);
       // Zeroes instead of the erased state: if the command wrote or erased anything past the
       // image's pages, 0xFF would appear there and the comparison would show it.
       rig.chip->Fill(0x00);
     },
     {"flash", "--yes", "--range", "content", "%board.eep"}, 0,
     "Done, verified. The chip was changed: 3 pages (96 bytes) from 0x0000 to 0x005F were written.", "",
     [](TCliRig& rig, const TCliResult&) {
       std::vector<uint8_t> expected(4096, 0x00);
       // 96 bytes, not 93, because the range is rounded up to the end of the last page the image
       // touches.
       std::copy_n(Board.begin(), 96, expected.begin());
       EXPECT_EQ(expected, rig.chip->Memory());
     }},
    {"flash --page-size 8 writes 8-byte pages", BoardFiles, {"--page-size", "8", "flash", "--yes", "%board.eep"}, 0,
     "The chip was changed: 12 pages (96 bytes) from 0x0000 to 0x005F were written.", ""},
    {"flash onto a 24CM01",
     [](TCliRig& rig) {
       BoardFiles(rig);
       // Both pointers have to change together. The command talks to rig.device, while setup and
       // check look at rig.chip; replacing one alone would test one chip and inspect another.
       rig.device = rig.chip = TSim24Cxx::For(ec1024, rig.clock);
     },
     {"flash", "--capacity", "24cm01", "--yes", "%board.eep"}, 0, "Done, verified.",
     "",
     [](TCliRig& rig, const TCliResult&) {
       // The chip is larger than the image, so the comparison covers only the first 4096 bytes.
       // Comparing the vectors with == would fail on size alone.
       EXPECT_TRUE(std::equal(Board.begin(), Board.end(), rig.chip->Memory().begin()));
     }},
    {"flash onto a chip with smaller pages than its part's names the option that fits",
     [](TCliRig& rig) {
       BoardFiles(rig);
       // A 24C32 in every respect but its page size. Flash assumes the 32 bytes of the data sheet,
       // but an EEPROM wraps around within its page, so a 32-byte write folds back onto 8 bytes.
       // The command has to recognise this and name the page size that fits.
       TSim24Cxx::TPart odd = TSim24Cxx::Datasheet(ec32);
       odd.pageBytes = 8;
       rig.device = rig.chip = std::make_shared<TSim24Cxx>(odd, rig.clock);
     },
     {"flash", "--yes", "%board.eep"}, 1, "",
     "the chip's pages are 8 bytes, not 32. Choose a page size of 8 bytes (--page-size 8)."},
    {"verify: equal", Both, {"verify", "%board.hex"}, 0, "The chip holds", ""},
    {"verify --range content: only the image's own pages count",
     [](TCliRig& rig) {
       Both(rig);
       // 0x60 is the first address after the image's three pages (0x00 to 0x5F). With --range
       // content the changed bit doesn't count.
       rig.chip->Memory()[0x60] ^= 1;
     },
     {"verify", "--range", "content", "%board.eep"}, 0, "The chip holds", ""},
    {"verify: the first differing address and the count",
     [](TCliRig& rig) {
       Both(rig);
       // Flipping a bit makes the byte differ whatever it held. With the byte at 0x800 that gives
       // two differences, far enough apart to show that the count goes on after the first one is
       // found.
       rig.chip->Memory()[0x20] ^= 1;
       rig.chip->Memory()[0x800] = 0;
     },
     {"verify", "%board.eep"}, 1, "",
     "board.eep: 2 bytes differ, the first at address 0x0020 (image 0x" },
    {"erase --yes fills the chip with 0xFF", BoardOnChip, {"erase", "--yes"}, 0, "Done, verified. The chip was changed:",
     "", [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.chip->Memory()); }},
    {"convert raw to HEX", BoardFiles, {"convert", "%board.eep", "%out.hex"}, 0, "", "",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ(HexFileText(Board), ReadText(rig / "out.hex")); }},
    {"convert HEX to standard output, raw", BoardFiles, {"convert", "%board.hex", "-"}, 0, "", "",
     [](TCliRig&, const TCliResult& r) { EXPECT_EQ(Text(Board), r.out); }},
    {"convert: a short raw file is padded with 0xFF",
     [](TCliRig& rig) { WriteText(rig / "short.eep", "R-Pi"); }, {"convert", "%short.eep", "%out.bin"}, 0, "", "",
     [](TCliRig& rig, const TCliResult&) { EXPECT_EQ("R-Pi" + std::string(4092, '\xFF'), ReadText(rig / "out.bin")); }},
    {"convert: a file larger than the chip is refused with the bytes it would lose",
     [](TCliRig& rig) { WriteText(rig / "big.eep", std::string(5000, 'x')); }, {"convert", "%big.eep", "%out.hex"}, 1,
     "", "does not fit the 24C32 chosen: 904 bytes would be lost (--force leaves them out).\n"},
    {"convert --force: what lies beyond the chip is left out, with the core's warning",
     [](TCliRig& rig) { WriteText(rig / "big.eep", std::string(5000, 'x')); },
     {"convert", "--force", "%big.eep", "%out.hex"}, 0, "", "zorvane-cli: warning: 904 bytes of "},
    {"verify: a file larger than the chip is refused", [](TCliRig& rig) { WriteText(rig / "big.eep", std::string(5000, '\xFF')); },
     {"verify", "%big.eep"}, 1, "", "904 bytes would be lost"},
    {"global options before the command",
     [](TCliRig& rig) {
       // The chip leaves its default bus and address, so the command can succeed only if both
       // options take effect. The next row does the same with the options placed after the
       // command, one of them in the --name=value form.
       rig.chip->SetPlace({"/dev/i2c-3", 0x51});
       Both(rig);
     },
     {"--device", "/dev/i2c-3", "--address", "0x51", "verify", "%board.hex"}, 0, "The chip holds", ""},
    {"global options after the command",
     [](TCliRig& rig) {
       rig.chip->SetPlace({"/dev/i2c-3", 0x51});
       BoardOnChip(rig);
       // Verify reads its image from standard input here, so no file is needed, and the message
       // says "standard input" where a file name would stand.
       rig.input = Text(Board);
     },
     {"verify", "-", "--address=0x51", "--device", "/dev/i2c-3"}, 0, "The chip holds standard input.", ""},
    {"no settings file is read: build makes a HAT+ image and says so",
     [](TCliRig& rig) { WriteText(rig / "settings.ini", "[image]\nlayout=classic\n"); },
     {"build", "-o", "%n.eep", "--vendor", "V", "--product", "P", "--product-id", "1", "--product-version", "1"}, 0, "",
     "zorvane-cli: building a HAT+ image (header version 2); --layout chooses another.",
     [](TCliRig& rig, const TCliResult&) {
       // The settings.ini in the test's folder asks for the classic layout. Header version 2 and
       // the Platform layout show that it had no influence.
       const TDecodedImage d = DecodedFile(rig, "n.eep");
       EXPECT_EQ(2, d.atoms.header.version);
       EXPECT_EQ(TLayoutFamily::Platform, d.layout);
     }},
    {"--version", nullptr, {"read", "--version"}, 0, "zorvane-cli 0.2.0\n", ""},
    {"the program's help", nullptr, {"--help"}, 0, "production  Program board after board", ""},
};

class CommandTest : public testing::TestWithParam<TCommandCase> {};

// Setup has to come before Run, because it places files, chip contents and standard input. EXPECT
// is used throughout, so one run reports a wrong status together with wrong output, and check is
// called even if something before it failed. A check therefore can't assume that the command
// succeeded.
TEST_P(CommandTest, RunsAndEndsWithItsStatus) {
  const TCommandCase& c = GetParam();
  TCliRig rig;
  if (c.setup) c.setup(rig);
  const std::vector<std::string> args = rig.InDir(c.args);
  const TCliResult r = rig.Run(args);
  EXPECT_EQ(c.status, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find(c.outHas)) << r.out;
  // Silence is checked exactly: an unexpected warning on standard error fails a row that expects
  // none, even when the status is right.
  if (c.errHas.empty())
    EXPECT_EQ("", r.err);
  else
    EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  if (c.check) c.check(rig, r);
}

// Cases are numbered by their position in the table
// (Commands/CommandTest.RunsAndEndsWithItsStatus/0 and so on), so a row inserted in the middle
// shifts the numbers after it. A test filter that uses a number then picks another case.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, testing::ValuesIn(CommandCases));

// Each command's help, and the command lines that are wrong: status 2, the way to the help.
TEST(CommandLine, HelpForEveryCommandAndStatus2ForBadUsage) {
  for (const char* command : {"read", "decode", "build", "edit", "flash", "verify", "erase", "convert", "production"}) {
    TCliRig rig;
    const TCliResult r = rig.Run({command, "--help"});
    EXPECT_EQ(0, r.status) << command;
    EXPECT_NE(std::string::npos, r.out.find(std::string("zorvane-cli [OPTION…] ") + command)) << r.out;
    // A global option, looked for in the help of each command listed, because it may follow the
    // command as well as precede it.
    EXPECT_NE(std::string::npos, r.out.find("--device=BUS")) << r.out;
  }
  // The arguments go to Run as they stand, without InDir. Names such as a.hex refer to no prepared
  // file: the command line has to be refused with status 2 before a file matters, otherwise a read
  // error would hide the usage error.
  const struct {
    std::vector<std::string> args;
    const char* said;
  } bad[] = {
      {{}, "No command given."},
      {{"bogus"}, "Unknown command \"bogus\"."},
      {{"read", "--bogus"}, "read: Unknown option --bogus."},
      {{"flash"}, "flash: FILE is missing."},
      {{"convert", "a.hex"}, "convert: OUT is missing."},
      {{"verify", "a.hex", "b.hex"}, "verify: unexpected operand \"b.hex\"."},
      {{"read", "--address", "0x70"}, "--address \"0x70\" is no EEPROM address: give 0x50 to 0x57."},
      {{"read", "--capacity", "24c1024"},
       "--capacity \"24c1024\" is no chip Zorvane knows: give 24c16, 24c32, 24c64, 24c128, 24c256, 24c512 or 24cm01."},
      {{"read", "--page-size", "12"}, "--page-size \"12\" is no page size: give auto, 8, 16, 32, 64, 128 or 256."},
      {{"flash", "--range", "all", "x.hex"}, "flash: --range \"all\" is no range: give chip or content."},
      {{"decode", "--layout", "round"}, "--layout \"round\" is no layout"},
      {{"read", "--device"}, "Missing argument for --device"},
      // Empty values, as an unset variable in a script gives them: never the defaults.
      {{"read", "--device", ""}, "--device: No I2C device is given: give a bus number (9 for /dev/i2c-9)"},
      {{"read", "--address="}, "--address \"\" is no EEPROM address: give 0x50 to 0x57."},
      {{"decode", "--capacity", ""}, "--capacity \"\" is no chip"},
      {{"decode", "--layout", ""}, "--layout \"\" is no layout"},
      // A second value would silently replace the first.
      {Build({"-o", "x.eep", "--dt", "a.dtbo", "--dt", "b.dtbo"}), "build: --dt is given more than once."},
      {Build({"-o", "x.eep", "--dt-name=a", "--dt-name=a"}), "build: --dt-name is given more than once."},
      {{"--device", "/dev/i2c-1", "read", "--device=/dev/i2c-2"}, "--device is given more than once."},
      {{"decode", "--settings", "-o", "a.txt", "-o", "b.txt"}, "decode: -o is given more than once."},
      // Texts the Pi shows must be text.
      {{"build", "-o", "x.eep", "--vendor", "AC\xFFME", "--product", "B", "--product-id", "1", "--product-version", "1"},
       "build: --vendor \"AC\uFFFDME\" is not UTF-8 text"},
      {{"edit", "in.eep", "-o", "out.eep", "--product", "\xC3"}, "edit: --product \"\uFFFD\" is not UTF-8 text"},
      {{"production", "x.hex", "--mac-block", "02:12:34:00:00:00"}, "production: The MAC block \"02:12:34:00:00:00\" is not"},
      {{"production", "x.hex", "--log", "l.csv", "--count", "0"}, "production: --count \"0\" is no number of boards"},
  };
  for (const auto& c : bad) {
    TCliRig rig;
    const TCliResult r = rig.Run(c.args);
    EXPECT_EQ(2, r.status) << c.said;
    // The program's prefix is joined to the text, so the message has to start with it directly.
    // For errors that belong to one command, the command's name is part of said.
    EXPECT_NE(std::string::npos, r.err.find(std::string("zorvane-cli: ") + c.said)) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("--help'.")) << r.err;
    // A wrong command line must not reach the bus, not even to read.
    EXPECT_TRUE(rig.chip->Log().empty()) << c.said;
  }
}
// Three spellings of one bus. The chip sits on bus 9 alone and bus 1 exists as a second choice, so
// a spelling that resolves to the wrong adapter finds no chip and decode fails.
TEST(CommandLine, ABusNumberItsPathAndItsAdaptersNameReachTheSameBus) {
  TFakeSystemTree tree;
  tree.Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(9, "i2c-gpio-hat-id");
  for (const std::string& device : {std::string("9"), tree / "/dev/i2c-9", std::string("i2c-gpio-hat-id")}) {
    TCliRig rig;
    // Makes the program look up buses and adapter names in the fake tree instead of on the machine
    // that runs the tests.
    rig.root = tree.Root();
    rig.chip->SetPlace({tree / "/dev/i2c-9", 0x50});
    rig.chip->Memory() = Board;
    const TCliResult r = rig.Run({"decode", "--device", device});
    EXPECT_EQ(0, r.status) << device << ": " << r.err;
  }
}
}  // namespace
