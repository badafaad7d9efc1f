/*
 * Checks what loading an Intel HEX file does to the controller's image, its error and its
 * warnings. The tests write a small file, load it over an image filled with one known value, and
 * compare the whole image, so a stray write shows as well as a missing one. Three outcomes are
 * told apart: a clean load, a load that stores what fits and warns about the rest, and a failure
 * that leaves the image as it was. Since a load writes into the current image, tables whose cases
 * store bytes read the chip again before each case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hat_eeprom_ctlr.h"
#include "hex_text.h"
#include "temp_dir.h"
#include "sim_24cxx.h"

namespace {
// Unlike 0x00 and 0xFF, this value cannot be mistaken for cleared or erased memory, so untouched
// bytes stand out.
constexpr uint8_t Fill = 0xAA;
// The checksum makes all bytes of a record sum to 0 modulo 256: 02 + 00 + 00 + 00 + 01 + 02 = 05,
// and 0x100 - 0x05 = 0xFB.
const char* const GoodLine = ":020000000102FB\n";  // 01 02 at 0x0000

// The member order matters: the chip is filled before the controller is built on it, and the
// folder exists before the path is formed. Init then copies the fill into the image that the tests
// start from.
struct THexLoadTest : ::testing::Test {
  std::shared_ptr<TSim24Cxx> chip = [] {
    auto sim = TSim24Cxx::For(ec32);
    sim->Fill(Fill);
    return sim;
  }();
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  void SetUp() override { ctlr.Init(); }
  TTempDir dir;
  const std::string path = dir / "board.hex";

  void Load(const std::string& text) {
    WriteText(path, text);
    ctlr.LoadHexFile(path);
  }
  // The addresses must lie below 4096, as they index the image directly.
  TEpromBuffer Expected(const std::map<uint32_t, uint8_t>& changes) const {
    TEpromBuffer image(4096, Fill);
    for (const auto& [address, value] : changes) image[address] = value;
    return image;
  }
};
}  // namespace

// No case may end in an error, even where nothing is stored. Type 04 supplies the upper 16 address
// bits, so 0x0001 moves the data to 0x10000, past the 4096-byte image. Type 02 supplies a segment
// that counts 16-byte steps, so 0x0010 gives 0x100. Warnings are left to a later test.
TEST_F(THexLoadTest, StoresWhatTheRecordsSay) {
  struct TCase {
    const char* name;
    std::string text;
    std::map<uint32_t, uint8_t> changes;
  } cases[] = {
      {"lower-case digits", ":04000000deadbeefc4\n", {{0, 0xDE}, {1, 0xAD}, {2, 0xBE}, {3, 0xEF}}},
      {"offset 0 from a type 04 record", ":020000040000FA\n:020010000102EB\n", {{0x10, 1}, {0x11, 2}}},
      {"type 04 offset puts data beyond the image", ":020000040001F9\n:020000000102FB\n", {}},
      {"type 02 segment 0x0010 is offset 0x100", ":020000020010EC\n:020000000102FB\n", {{0x100, 1}, {0x101, 2}}},
      {"the last offset record counts", ":020000040001F9\n:020000040000FA\n:020000000102FB\n", {{0, 1}, {1, 2}}},
      {"overlapping records that agree", std::string(GoodLine) + ":0100010002FC\n", {{0, 1}, {1, 2}}},
      {"data beyond the image is dropped", ":101FF00001010101010101010101010101010101D1\n", {}},
      {"lines after the end record are not read", std::string(GoodLine) + ":00000001FF\n:bad\n", {{0, 1}, {1, 2}}},
      {"byte count 0", ":00100000F0\n", {}},
      {"empty file", "", {}},
      {"CR and CR LF ends, blank and other lines",
       "\r\n# note\r\n:020000000102FB\r:020020001122AB\r\n",
       {{0, 1}, {1, 2}, {0x20, 0x11}, {0x21, 0x22}}},
      {"start address records are ignored", ":0400000300000000F9\n:0400000500000100F6\n", {}},
      {"no end record, no final line end", ":020000000102FB", {{0, 1}, {1, 2}}},
  };
  for (const TCase& c : cases) {
    // Brings the image back to the plain fill; otherwise bytes stored by the case before would
    // still be there and break the comparison.
    chip->Fill(Fill);
    ctlr.ReadEeprom();
    Load(c.text);
    EXPECT_EQ("", ctlr.LastError()) << c.name << ": " << ctlr.LastErrorDetail();
    EXPECT_EQ(Expected(c.changes), *ctlr.Buffer()) << c.name;
  }
}

TEST_F(THexLoadTest, BadRecordFailsTheWholeLoadAndNamesTheLine) {
  struct TCase {
    const char* line;
    const char* what;
  } cases[] = {
      {":04000000DEADBEEGC4", "'G' at column 17 is not a hex digit"},
      {":04000000DEAD", "record too short"},
      {":101FF000", "record too short"},  // even with every target beyond the image
      {":", "record too short"},
      {":020000000102FBx", "unexpected text after the checksum"},
      {":020000000102FC", "checksum mismatch"},
      {":00000001FE", "checksum mismatch"},  // the end record's too
      {":0100000400FB", "needs a byte count of 2, not 1"},
      {":03000002000000FB", "needs a byte count of 2, not 3"},
      {":00000006FA", "record type 06 is none of the Intel HEX types 00\u201305"},
      {":0100010003FB", "the record gives 0x0001 the value 0x03, an earlier record 0x02"},
  };
  for (const TCase& c : cases) {
    Load(std::string(GoodLine) + c.line + "\n" + GoodLine);
    EXPECT_EQ(msg::LoadHexFile, ctlr.LastError()) << c.line;
    const std::string& detail = ctlr.LastErrorDetail();
    // A result of 0 from rfind with start 0 means that the detail begins with this text.
    EXPECT_EQ(0u, detail.rfind(path + ": line 2: ", 0)) << detail;
    EXPECT_NE(std::string::npos, detail.find(c.what)) << detail;
    EXPECT_EQ(Expected({}), *ctlr.Buffer()) << c.line;
  }
}

TEST_F(THexLoadTest, WritesIntoTheCurrentImageAndClearsAnEarlierErrorAndWarnings) {
  ctlr.LoadHexFile(dir / "missing.hex");
  ASSERT_EQ(msg::LoadHexFile, ctlr.LastError());
  const std::shared_ptr<const TEpromBuffer> held = ctlr.Buffer();
  Load(GoodLine);  // no end record: a warning
  EXPECT_EQ("", ctlr.LastError());
  EXPECT_EQ("", ctlr.LastErrorDetail());
  EXPECT_EQ(1u, ctlr.LastWarnings().size());
  // The same array as before: a load changes the image in place, so whoever holds the pointer sees
  // the new bytes.
  EXPECT_EQ(held, ctlr.Buffer());
  EXPECT_EQ(Expected({{0, 1}, {1, 2}}), *held);
  ctlr.ReadEeprom();
  EXPECT_TRUE(ctlr.LastWarnings().empty());
}

// Files that once loaded wrong without a word, and files that are no HEX file at all.
TEST_F(THexLoadTest, LoadsWhatFitsAndSaysWhatItCouldNot) {
  const char* const EndLine = ":00000001FF\n";
  const std::string nothing =
      "The file holds no Intel HEX data record: nothing was loaded. A raw image opens as one when its name ends "
      "in .eep or .bin.";
  const std::string cutShort = "The file has no end-of-file record (:00000001FF): it may be cut short.";
  std::string utf16 = "\xFF\xFE";  // the good line and the end record as UTF-16LE, with its byte-order mark
  // Each character is followed by a zero byte. After a line end the next byte is therefore that
  // zero and not the ':', so no line starts with a record.
  for (char c : std::string(GoodLine) + EndLine) utf16 += std::string{c, '\0'};
  // The literal is split because \x7F would otherwise take the following 'E' as another hex digit.
  // The ':' comes after a line end and one more byte, so it does not start a line. The array holds
  // zero bytes, so its use below passes the length explicitly.
  const char elf[] = "\x7F" "ELF\x02\x01\x01\0\0\0\n\x01:";
  TEpromBuffer large(8192);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 13 + 1);
  const TEpromBuffer fits(large.begin(), large.begin() + 4096);

  // Returns a function that writes the file only when its case runs. All these cases share one
  // path, so writing while the table is built would leave just the last content. The content is
  // captured by copy because the argument is gone by then.
  const auto text = [&](const std::string& content) {
    return [&, content] {
      WriteText(path, content);
      return path;
    };
  };
  const std::string fifo = dir / "pipe.hex";
  const std::string oversize = dir / "huge.hex";
  struct TCase {
    const char* name;
    std::function<std::string()> make;  // the file to load
    TEpromBuffer image;
    std::vector<std::string> warnings;
    const char* cause;  // in the error detail; nullptr: no error
  } cases[] = {
      {"UTF-8 byte-order mark", text("\xEF\xBB\xBF" + std::string(GoodLine) + EndLine), Expected({{0, 1}, {1, 2}}), {},
       nullptr},
      {"blanks before the ':'", text(std::string(" \t") + GoodLine + "  " + EndLine), Expected({{0, 1}, {1, 2}}), {},
       nullptr},
      {"empty file", text(""), Expected({}), {nothing}, nullptr},
      {"binary file", text(std::string(elf, sizeof elf - 1)), Expected({}), {nothing},
       nullptr},
      {"UTF-16 file", text(utf16), Expected({}), {nothing}, nullptr},
      {"only start address records", text(":0400000300000000F9\n" + std::string(EndLine)), Expected({}), {nothing},
       nullptr},
      {"no end record", text(GoodLine), Expected({{0, 1}, {1, 2}}), {cutShort}, nullptr},
      {"a record without its ':'", text(std::string(GoodLine) + "0100020033CA\n" + EndLine),
       Expected({{0, 1}, {1, 2}}), {"Line 2 does not start with ':' and was skipped."}, nullptr},
      {"lines without ':' among the records",
       text(std::string("# made by hand\n") + GoodLine + "--\n" + GoodLine + EndLine), Expected({{0, 1}, {1, 2}}),
       {"2 lines do not start with ':' and were skipped, the first of them line 1."}, nullptr},
      {"data beyond the capacity", text(HexFileText(large)), fits,
       {"The file holds data up to 0x1FFF, beyond the 4,096 bytes of a 24C32: 0x1000\u20130x1FFF was dropped. "
        "A 24C64 would hold it."},
       nullptr},
      {"data beyond every capacity", text(":020000040002F8\n" + std::string(GoodLine) + EndLine), Expected({}),
       {"The file holds data up to 0x20001, beyond the 4,096 bytes of a 24C32: 0x20000\u20130x20001 was dropped. "
        "No chip this tool knows would hold it."},
       nullptr},
      {"a record across 0xFFFF is not wrapped to 0x0000",
       text(":10FFF800000102030405060708090A0B0C0D0E0F81\n" + std::string(EndLine)), Expected({}),
       {"The file holds data up to 0x10007, beyond the 4,096 bytes of a 24C32: 0xFFF8\u20130x10007 was dropped. "
        "A 24CM01 would hold it."},
       nullptr},
      {"one byte beyond the capacity, no end record", text(":01100000AA45\n"), Expected({}),
       {"The file holds data up to 0x1000, beyond the 4,096 bytes of a 24C32: 0x1000 was dropped. A 24C64 would "
        "hold it.",
        cutShort},
       nullptr},
      {"named pipe",
       [&] {
         // ADD_FAILURE, as the ASSERT macros return without a value and cannot be used in a
         // function that returns a string. Nobody writes to this pipe, so a load that simply
         // opened and read it would hang.
         if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
         return fifo;
       },
       Expected({}), {}, "it is a named pipe (FIFO), not a regular file"},
      {"device", [] { return std::string("/dev/zero"); }, Expected({}), {},
       "it is a character device, not a regular file"},
      {"file over 16 MiB",
       [&] {
         WriteText(oversize, GoodLine);
         // Extends the file with zeros to 16,777,216 + 1 bytes, one past the limit. It begins with
         // a good record, so the unchanged image shows that nothing of it was stored.
         if (truncate(oversize.c_str(), (16 << 20) + 1) != 0) ADD_FAILURE() << "truncate";
         return oversize;
       },
       Expected({}), {}, "the file holds 16,777,217 bytes, more than the 16,777,216 bytes (16 MiB) any image file needs"},
  };
  for (const TCase& c : cases) {
    chip->Fill(Fill);
    ctlr.ReadEeprom();
    const std::string file = c.make();
    ctlr.LoadHexFile(file);
    if (c.cause) {
      EXPECT_EQ(msg::LoadHexFile, ctlr.LastError()) << c.name;
      // A file that cannot be read at all is a FileError; a bad record inside a readable one is a
      // FormatError.
      EXPECT_EQ(TFailureKind::FileError, ctlr.LastFailureKind()) << c.name;
      EXPECT_EQ("Could not read " + file + ": " + c.cause + ".", ctlr.LastErrorDetail()) << c.name;
    } else {
      EXPECT_EQ("", ctlr.LastError()) << c.name << ": " << ctlr.LastErrorDetail();
      EXPECT_EQ(TFailureKind::None, ctlr.LastFailureKind()) << c.name;
    }
    // Compares the full list with its order: the warning about dropped data comes before the one
    // about the missing end record. A failed load must have none.
    EXPECT_EQ(c.warnings, ctlr.LastWarnings()) << c.name;
    EXPECT_EQ(c.image, *ctlr.Buffer()) << c.name;
  }
}

TEST_F(THexLoadTest, UnreadableFileNamesPathAndCause) {
  struct TCase {
    std::string path;
    const char* cause;
  } cases[] = {
      {dir / "missing.hex", "No such file or directory"},
      {dir.Path().string(), "Is a directory"},
  };
  for (const TCase& c : cases) {
    ctlr.LoadHexFile(c.path);
    EXPECT_EQ(msg::LoadHexFile, ctlr.LastError());
    // The detail has to name the path as well as the system's own text for the cause.
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(c.path)) << ctlr.LastErrorDetail();
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(c.cause)) << ctlr.LastErrorDetail();
    EXPECT_EQ(Expected({}), *ctlr.Buffer());
  }
}

TEST_F(THexLoadTest, FileOfAnotherToolLoads) {
  ctlr.LoadHexFile(TEST_DATA_DIR "/lower_case_crlf_32_byte_records.hex");
  EXPECT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
  std::map<uint32_t, uint8_t> changes;
  // 64 bytes from 0x100 to 0x13F; the largest value is 63 * 3 = 189, so none wraps.
  for (uint32_t i = 0; i < 64; ++i) changes[0x100 + i] = static_cast<uint8_t>(i * 3);
  EXPECT_EQ(Expected(changes), *ctlr.Buffer());
}
