// What decode, verify and flash report, and where -o writes: the status a
// script can trust, the words behind it, and outputs that are devices or pipes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "cli_rig.h"

namespace {
using nlohmann::json;

// Compares the command line's status and words with what the simulated chip or a file really
// holds. Most cases are rows of a table: a row prepares the rig, gives the arguments, and names
// text that must or must not appear, and one parameterised test runs them. The JSON tests parse
// the output instead of searching it. The output tests work on real descriptors, a FIFO and the
// process's own standard output, which has to be put back before anything is reported. This image
// serves both as chip contents and as file contents, so a case wanting a difference alters the
// chip's copy.
const std::vector<uint8_t> Board = BoardImage();

// The board with a text custom atom and a binary one of 40 bytes.
std::vector<uint8_t> BoardWithCustoms() {
  THatImageWriter w(4096);
  // The 4 is the number of atoms that follow: vendor, GPIO map and two custom ones. BoardImage
  // passes 2 for the same reason.
  w.Crc(TWriterCrc::Arc).Header(4);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
  w.Gpio(1, 0, 0, std::vector<uint8_t>(28, 0));
  // In the image the custom atoms are numbers 2 and 3, after the vendor atom and the GPIO map; the
  // reports count custom atoms by themselves, from 0. The quotes and the newline make the text
  // need escaping.
  w.Atom(4, 2, {'c', 'a', 'l', ' ', '"', '1', '"', '\n'});
  std::vector<uint8_t> binary(40);
  // Multiples of 7 make a cut in the wrong place visible: the 32nd byte is 31 * 7 = 217, the d9
  // that ends the expected hex. From i = 37 on the product passes 255 and wraps. The zero at the
  // start keeps the atom from being taken for text.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<uint8_t>(i * 7);
  w.Atom(4, 3, binary);
  w.Eeplen();
  return w.Image();
}

// One run and what it must say. A null setup leaves the rig as built, and an empty outHas asks
// nothing of standard output, whereas an empty errHas demands that standard error be empty.
struct TReportCase {
  const char* what;
  std::function<void(TCliRig&)> setup;
  std::vector<std::string> args;  // "%name": the file in the test's folder
  int status;
  std::vector<std::string> outHas;  // pieces of standard output
  std::string outLacks;             // a piece it must not hold; empty: none
  std::string errHas;               // a piece of standard error; empty: nothing on it
};

// GoogleTest finds this by argument-dependent lookup and prints the case's sentence in place of
// the struct's raw bytes.
void PrintTo(const TReportCase& c, std::ostream* out) { *out << c.what; }

// Replaces the whole memory; the image has the 4096 bytes of the rig's 24C32, so the size stays
// right.
void BoardOnChip(TCliRig& rig) { rig.chip->Memory() = Board; }
void BoardFile(TCliRig& rig) { WriteText(rig / "board.eep", Text(Board)); }

// The numbers follow from the 4096-byte chip with 32-byte pages. A file of 5000 bytes leaves 5000
// - 4096 = 904 uncompared. The board's contents end at address 92 (0x5C), so its last page runs on
// to 95. A 64-byte write wraps inside a 32-byte page, its second half landing on its first, which
// is why the forced flash ends with status 1 at the read-back.
const TReportCase ReportCases[] = {
    {"a blank chip is the problem, never \"No problems found\"", nullptr, {"decode"}, 1,
     {"Problems:\n  The chip is blank (every byte 0xFF)\n"}, "No problems found",
     "the chip is blank (every byte 0xFF)."},
    {"a blank file too", [](TCliRig& rig) { WriteText(rig / "ff.bin", std::string(64, '\xFF')); },
     {"decode", "%ff.bin"}, 1, {"Problems:\n  The image is blank (every byte 0xFF)\n"}, "No problems found",
     "ff.bin: no HAT header"},
    {"each custom atom's contents: text escaped, else its first 32 bytes in hex",
     [](TCliRig& rig) { rig.chip->Memory() = BoardWithCustoms(); }, {"decode"}, 0,
     {"Custom atom 0 (8 bytes): \"cal \\\"1\\\"\\n\"\n",
      "Custom atom 1 (40 bytes, the first 32): 00 07 0e 15 1c 23 2a 31 38 3f 46 4d 54 5b 62 69 70 77 7e 85 8c 93 9a "
      "a1 a8 af b6 bd c4 cb d2 d9\n"},
     "", ""},
    {"verify --force of a file larger than the chip: the bytes not compared, status 1",
     [](TCliRig& rig) { WriteText(rig / "big.eep", std::string(5000, '\xFF')); }, {"verify", "--force", "%big.eep"},
     1, {}, "The chip holds",
     "big.eep: the bytes that fit match, and 904 bytes beyond the 24C32 were not compared.\n"},
    {"verify --range content compares the image's bytes, not its last page's padding",
     [](TCliRig& rig) {
       BoardOnChip(rig);
       BoardFile(rig);
       // Addresses 93 to 95 lie past the contents but in the same page, 64 to 95. A comparison
       // rounded up to whole pages would report them.
       for (uint32_t a = 93; a < 96; ++a) rig.chip->Memory()[a] = 0x82;
     },
     {"verify", "--range", "content", "%board.eep"}, 0, {"The chip holds"}, "", ""},
    {"verify --range content still sees the image's last byte",
     [](TCliRig& rig) {
       BoardOnChip(rig);
       BoardFile(rig);
       // One flipped bit in the last byte of the contents: a range ending one byte early would
       // miss it. Together with the case before, this pins the end exactly.
       rig.chip->Memory()[92] ^= 1;
     },
     {"verify", "--range", "content", "%board.eep"}, 1, {}, "", "1 byte differs, the first at address 0x005C"},
    {"a page larger than the part is sold with is refused, nothing written", BoardFile,
     {"--page-size", "64", "flash", "--yes", "%board.eep"}, 1, {}, "",
     "A 24C32 has pages of at most 32 bytes: 64-byte page writes would wrap inside its pages. Choose a page size "
     "of 32 bytes (--page-size 32)."},
    {"with --force it is written, and the read-back names the chip's page", BoardFile,
     {"--page-size", "64", "flash", "--yes", "--force", "%board.eep"}, 1, {}, "",
     "the chip's pages are 32 bytes, not 64. Choose a page size of 32 bytes (--page-size 32)."},
    {"read -o /dev/null", BoardOnChip, {"read", "-o", "/dev/null"}, 0, {}, "", ""},
    {"convert to /dev/null", BoardFile, {"convert", "%board.eep", "/dev/null"}, 0, {}, "", ""},
    {"decode --settings -o /dev/null", BoardFile, {"decode", "--settings", "%board.eep", "-o", "/dev/null"}, 0, {}, "",
     ""},
    {"build -o /dev/null",
     nullptr,
     {"build", "--vendor", "V", "--product", "P", "--product-id", "1", "--product-version", "1", "-o", "/dev/null"},
     0, {"UUID "}, "", "building a HAT+ image"},
};

class ReportTest : public testing::TestWithParam<TReportCase> {};

TEST_P(ReportTest, SaysWhatItFoundWithItsStatus) {
  const TReportCase& c = GetParam();
  TCliRig rig;
  // Calling an empty std::function throws, so cases without a setup are skipped here.
  if (c.setup) c.setup(rig);
  const std::vector<std::string> args = rig.InDir(c.args);
  const TCliResult r = rig.Run(args);
  EXPECT_EQ(c.status, r.status) << r.err;
  for (const std::string& piece : c.outHas) EXPECT_NE(std::string::npos, r.out.find(piece)) << piece << "\n" << r.out;
  if (!c.outLacks.empty()) {
    EXPECT_EQ(std::string::npos, r.out.find(c.outLacks)) << r.out;
  }
  // Silence is checked as strictly as words: a case naming no error text fails on any output to
  // standard error.
  if (c.errHas.empty())
    EXPECT_EQ("", r.err);
  else
    EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportTest, testing::ValuesIn(ReportCases));

TEST(DecodeJson, EachCustomAtomsContents) {
  TCliRig rig;
  rig.chip->Memory() = BoardWithCustoms();
  const TCliResult r = rig.Run({"decode", "--json"});
  ASSERT_EQ(0, r.status) << r.err;
  const json customs = json::parse(r.out)["customs"];
  ASSERT_EQ(2u, customs.size());
  // A text atom is given both ways, escaped by JSON itself and in hex, so a reader need not choose
  // a form beforehand.
  EXPECT_EQ(json({{"number", 0}, {"length", 8}, {"text", "cal \"1\"\n"}, {"hex", "63 61 6c 20 22 31 22 0a"}}),
            customs[0]);
  EXPECT_EQ(40, customs[1]["length"]);
  EXPECT_TRUE(customs[1]["text"].is_null());
  // 32 bytes take two digits each with a space between, 32 * 3 - 1 = 95 characters, while length
  // above still gives the full 40.
  EXPECT_EQ(32u * 3 - 1, std::string(customs[1]["hex"]).size());
}

// A script reading the JSON gets its object whatever went wrong.
TEST(DecodeJson, AnUnreadableDeviceOrFileStillGivesTheObjectWithItsFailure) {
  const struct {
    std::function<void(TCliRig&)> setup;
    std::vector<std::string> args;
    std::string failure;
  } cases[] = {
      {[](TCliRig& rig) { rig.chip->SetOpenError(EACCES); }, {"decode", "--json"},
       "cannot read the chip: Could not open /dev/i2c-0: Permission denied."},
      {nullptr, {"decode", "--json", "%none.eep"}, "cannot load the image: Could not read "},
  };
  for (const auto& c : cases) {
    TCliRig rig;
    if (c.setup) c.setup(rig);
    const std::vector<std::string> args = rig.InDir(c.args);
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(1, r.status);
    const json j = json::parse(r.out);
    // Compared as a prefix, since a path in the test's temporary folder can follow.
    EXPECT_EQ(0u, std::string(j["failure"]).find(c.failure)) << j["failure"];
    // The same words must reach standard error, so a person and a script are told the same
    // failure.
    EXPECT_NE(std::string::npos, r.err.find(std::string(j["failure"]))) << r.err;
    // The usual keys stay present, null or empty, so a script can read them without first asking
    // whether the decode worked.
    EXPECT_TRUE(j["header"].is_null());
    EXPECT_EQ(json::array(), j["atoms"]);
    EXPECT_EQ(json::array(), j["problems"]);
  }
}

// A pipe is written straight into, as a shell's redirection would; only a
// regular file goes through a temporary file beside it.
TEST(Output, APipeIsWrittenDirectly) {
  TCliRig rig;
  rig.chip->Memory() = Board;
  const std::string fifo = rig / "chip.bin";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Without O_NONBLOCK this open would wait for a writer, which comes later on this same thread. A
  // reader has to exist already for the command's own open to succeed.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const TCliResult r = rig.Run({"read", "-o", fifo});
  EXPECT_EQ(0, r.status) << r.err;
  // Twice the image's size, so surplus bytes would show up in the comparison. The 4096 bytes fit a
  // Linux pipe's default buffer, which lets the command finish before anything is read.
  std::string got(8192, '\0');
  const ssize_t n = read(reader, got.data(), got.size());
  close(reader);
  // A failed read gives -1; taken as 0 it compares an empty string instead of becoming a huge
  // length.
  EXPECT_EQ(Text(Board), got.substr(0, static_cast<size_t>(std::max<ssize_t>(n, 0))));
  // Nobody reads it now: refused at once, never waited on.
  const TCliResult unread = rig.Run({"read", "-o", fifo});
  EXPECT_EQ(1, unread.status);
  // This is the text of ENXIO, which a non-blocking open for writing gives on a FIFO without a
  // reader.
  EXPECT_NE(std::string::npos, unread.err.find("No such device or address")) << unread.err;
}
}  // namespace

// -o /dev/stdout (or /dev/fd/N) writes into the descriptor the shell opened, as
// `>> log` would: what the file held stays, and no line of the report goes into
// the image.
TEST(Output, TheNameOfAnOpenDescriptorIsWrittenWhereItLeads) {
  const struct {
    const char* what;
    std::vector<std::string> args;  // "%name": the file in the test's folder
    std::string startsWith;         // of what follows the file's first line
    std::string lacks;
  } cases[] = {
      {"convert", {"convert", "%board.eep", "/dev/stdout"}, ":10000000522D5069", ""},
      {"build", {"build", "--vendor", "V", "--product", "P", "--product-id", "1", "--product-version", "1", "-o",
                 "/dev/fd/1"},
       ":10000000522D5069", "UUID"},
      {"decode --settings",
       {"decode", "--settings", "%board.eep", "-o", "/dev/stdout"},
       "# zorvane-cli --layout hat build --settings FILE -o IMAGE builds this",
       "stdout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCliRig rig;
    BoardFile(rig);
    const std::string log = rig / "log.txt";
    // Stands for what a log already held; it must still come first afterwards.
    WriteText(log, "before\n");
    const std::vector<std::string> args = rig.InDir(c.args);
    // Pushes out text still buffered by stdio; it would otherwise be flushed into the log once
    // descriptor 1 is exchanged.
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    // O_APPEND matches the shell's >>. The copy dup2 makes does not inherit O_CLOEXEC, so
    // descriptor 1 behaves like an ordinary standard output.
    const int appended = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appended, 0);
    dup2(appended, STDOUT_FILENO);
    close(appended);
    const TCliResult r = rig.Run(args);
    // Restored before the first expectation, so that a failure's message reaches the real output
    // and not the log.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(0, r.status) << r.err;
    const std::string text = ReadText(log);
    // The old line and the image's start are looked for as one string at position 0, which rules
    // out truncation, overwriting and report text in between.
    EXPECT_EQ(0u, text.find("before\n" + c.startsWith)) << text;
    if (!c.lacks.empty()) {
      EXPECT_EQ(std::string::npos, text.find(c.lacks)) << text;
      // The report's own stream is checked too: when the output goes to standard output, the line
      // about it is left out altogether, not just kept apart from the image.
      EXPECT_EQ(std::string::npos, r.out.find(c.lacks)) << r.out;
    }
  }
}
