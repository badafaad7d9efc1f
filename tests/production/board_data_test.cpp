// What each board gets: its serial, its MACs, a UUID from its serial, the
// digest of its image, and custom atoms from a template or a command.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <ctime>

#include "custom_command.h"
#include "custom_template.h"
#include "hat_image_writer.h"
#include "image_digest.h"
#include "glib_digest.h"
#include "mac_block.h"
#include "name_uuid.h"
#include "process_gone.h"
#include "serial_format.h"
#include "uuid_text.h"

namespace {
// A format must hold exactly one plain decimal field; a missing or second field, hex, an index and
// an unpaired brace are refused. The width is a minimum that counts the sign: {:05} turns -42 into
// -0042, {:03} leaves 123456 whole. Without the zero the padding is spaces, and doubled braces
// print as one.
TEST(BoardData, SerialFormats) {
  const struct {
    const char* format;
    int64_t number;
    const char* serial;  // nullptr: refused
  } cases[] = {
      {"ACME-{:06}", 42, "ACME-000042"},   {"{}", 7, "7"},
      {"SN{:4}x", 42, "SN  42x"},          {"{:03}", 123456, "123456"},
      {"{{{:02}}}", 5, "{05}"},            {"{:05}", -42, "-0042"},
      {"ACME", 1, nullptr},                {"{}-{}", 1, nullptr},
      {"{:x}", 1, nullptr},                {"{0}", 1, nullptr},
      {"{:06", 1, nullptr},                {"A}{}", 1, nullptr},
  };
  for (const auto& c : cases) {
    std::string failure;
    const std::optional<TSerialFormat> format = TSerialFormat::Parse(c.format, failure);
    ASSERT_EQ(c.serial != nullptr, format.has_value()) << c.format;
    if (format) {
      EXPECT_EQ(c.serial, format->Format(c.number)) << c.format;
    } else {
      EXPECT_EQ(0u, failure.find(std::string("The serial format \"") + c.format + "\" ")) << failure;
    }
  }
}

// A block holds 2 to the power of 48 minus the prefix addresses, so /44 leaves 4 bits and 16
// addresses. Bits below the prefix must be clear: 02:12:34:00:00:05/24 has a 5 there and is
// refused.
TEST(BoardData, MacBlocks) {
  const struct {
    const char* text;
    uint64_t first, size;
    const char* failure;  // nullptr: taken
  } cases[] = {
      {"02:12:34:00:00:00/24", 0x021234000000, 1 << 24, nullptr},
      {"02-12-34-AB-CD-E0/44", 0x021234ABCDE0, 16, nullptr},
      {"02:12:34:00:00:05/24", 0, 0,
       "The MAC block \"02:12:34:00:00:05/24\" has bits set past its first 24; the block starts at 02:12:34:00:00:00."},
      {"02:12:34:00:00:00", 0, 0,
       "The MAC block \"02:12:34:00:00:00\" is not an address and a prefix length, such as 02:12:34:00:00:00/24."},
      {"02:12:34:00:00/24", 0, 0, nullptr},
      {"02:12:34:00:00:00/49", 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    std::string failure;
    const std::optional<TMacBlock> block = ParseMacBlock(c.text, failure);
    if (block) {
      EXPECT_EQ(c.first, block->first) << c.text;
      EXPECT_EQ(c.size, block->size) << c.text;
      // An address is 17 characters long, so substr(17) is the prefix, such as /44; Text() must
      // give the address with colons and lower-case digits, whichever form was read.
      EXPECT_EQ(MacText(c.first) + std::string(c.text).substr(17), block->Text()) << c.text;
    } else {
      // A size of 0 marks the cases that must be refused; their message is compared only where one
      // is given.
      EXPECT_TRUE(c.size == 0) << c.text << ": " << failure;
      if (c.failure) {
        EXPECT_EQ(c.failure, failure) << c.text;
      }
    }
  }
  EXPECT_EQ("02:12:34:ab:cd:ef", MacText(0x021234ABCDEF));
  EXPECT_EQ(0x021234ABCDEFu, ParseMac("02:12:34:AB:CD:EF"));
}

// RFC 4122's example namespace for DNS names, and the published name-based UUID of www.example.com.
TEST(BoardData, NameUuidIsVersion5SameNameSameUuid) {
  const TGUID dns = *ParseUuidText("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  // A known value checks the namespace's byte order as well as the hash; comparing NameUuid() only
  // with itself would pass with either wrong.
  EXPECT_EQ("2ed6657d-e927-568b-95e1-2665a8aea6a2", CanonicalUuidText(NameUuid(dns, "www.example.com")));
  EXPECT_EQ(NameUuid(dns, "ACME-000001"), NameUuid(dns, "ACME-000001"));
  EXPECT_NE(NameUuid(dns, "ACME-000001"), NameUuid(dns, "ACME-000002"));
}

TEST(BoardData, ImageDigestCoversTheBytesUpToTheHeadersLength) {
  THatImageWriter w(4096);
  w.Header(1).Vendor(0, std::vector<uint8_t>(16, 1), 1, 1, "ACME", "Board").Eeplen();
  std::vector<uint8_t> image = w.Image();
  const std::string digest = ImageSha256(image);
  // The digest covers the bytes written, not the full 4096, so the padding after them can change
  // without changing it.
  EXPECT_EQ(DigestHex(G_CHECKSUM_SHA256, image.data(), w.Pos()), digest);
  image.back() = 0;  // past eeplen
  EXPECT_EQ(digest, ImageSha256(image));
  // No header: the whole image.
  const std::vector<uint8_t> blank(64, 0xFF);
  EXPECT_EQ(DigestHex(G_CHECKSUM_SHA256, blank.data(), blank.size()), ImageSha256(blank));
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", DigestHex(G_CHECKSUM_SHA256, nullptr, 0));
}

TBoardData Board() {
  TBoardData board;
  board.serial = "ACME-000042";
  board.macs = {"02:12:34:00:00:2a", "02:12:34:00:00:2b"};
  board.uuid = *ParseUuidText("f325ec9b-256a-49ef-800b-06e10b83ccf4");
  board.when = 1766322185;  // 2025-12-21T13:03:05Z
  return board;
}

TEST(BoardData, TemplateFillsItsFivePlaceholdersAndLeavesOtherBraces) {
  // Pins the time zone so that a date taken in local time comes out as 2025-12-21: at 13:03 UTC,
  // zones from +11 up are already on the 22nd. The setting stays in force for tests that run later
  // in this process.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(
      "{\"sn\":\"ACME-000042\",\"mac\":\"02:12:34:00:00:2a\",\"macs\":\"02:12:34:00:00:2a,02:12:34:00:00:2b\","
      "\"uuid\":\"f325ec9b-256a-49ef-800b-06e10b83ccf4\",\"date\":\"2025-12-21\",\"x\":\"{other}\"}",
      FillCustomTemplate("{\"sn\":\"{serial}\",\"mac\":\"{mac}\",\"macs\":\"{macs}\",\"uuid\":\"{uuid}\","
                         "\"date\":\"{date}\",\"x\":\"{other}\"}",
                         Board()));
  TBoardData none = Board();
  none.macs.clear();
  EXPECT_EQ("[][]", FillCustomTemplate("[{mac}][{macs}]", none));
}

TCustomCommandLimits Limits(std::chrono::milliseconds timeout = std::chrono::seconds(10), size_t maxBytes = 4096,
                            std::function<bool()> stop = {}) {
  return {timeout, maxBytes, std::move(stop)};
}

TEST(BoardData, CommandGetsTheBoardInItsEnvironmentAndItsBytesAreTheAtom) {
  // The doubled backslashes reach the shell's printf as \0 and \377, which print a NUL and 0xFF.
  // Both must arrive in the atom, so the output has to be kept as bytes and not end at a NUL.
  const std::vector<uint8_t> atom =
      RunCustomCommand("printf '%s|%s|%s|%s\\0\\377' \"$ZORVANE_SERIAL\" \"$ZORVANE_MAC\" \"$ZORVANE_MACS\" "
                       "\"$ZORVANE_UUID\"",
                       Board(), Limits());
  const std::string text = "ACME-000042|02:12:34:00:00:2a|02:12:34:00:00:2a,02:12:34:00:00:2b|"
                           "f325ec9b-256a-49ef-800b-06e10b83ccf4";
  std::vector<uint8_t> expected(text.begin(), text.end());
  expected.push_back(0);
  expected.push_back(0xFF);
  EXPECT_EQ(expected, atom);
}

TEST(BoardData, ACommandThatFailsOrPrintsNothingSaysSo) {
  const struct {
    const char* command;
    const char* failure;
  } cases[] = {
      {"echo no serial database >&2; exit 3",
       "The command \"echo no serial database >&2; exit 3\" for board ACME-000042 failed (exit status 3): no serial "
       "database."},
      {"kill -9 $$", "The command \"kill -9 $$\" for board ACME-000042 failed (killed by signal 9)."},
      {"true", "The command \"true\" for board ACME-000042 printed nothing for the custom atom."},
      {"printf 12345", "The command \"printf 12345\" for board ACME-000042 printed more than the 4 bytes the chip "
                       "has room for in the custom atom."},
      {"head -c 100000000 /dev/zero", "The command \"head -c 100000000 /dev/zero\" for board ACME-000042 printed "
                                      "more than the 4 bytes the chip has room for in the custom atom."},
      {"sleep 300", "The command \"sleep 300\" for board ACME-000042 did not finish within 1 s (--custom-timeout), "
                    "and was ended."},
  };
  for (const auto& c : cases) {
    try {
      // Four bytes make printf 12345 one byte too long, and one second ends sleep 300. A return
      // without an exception is itself a failure, hence the ADD_FAILURE() after the call.
      RunCustomCommand(c.command, Board(), Limits(std::chrono::seconds(1), 4));
      ADD_FAILURE() << c.command;
    } catch (const TBoardDataError& error) {
      EXPECT_EQ(c.failure, std::string(error.what()));
    }
  }
}
// `sleep 300` once held the station for 300 s, SIGTERM unheeded; a grandchild
// holding the output held it as long.
TEST(BoardData, ACommandPastItsTimeOrStoppedIsEndedWithItsWholeGroup) {
  const std::string pidFile = std::filesystem::temp_directory_path() / ("zorvane-sleep-" + std::to_string(getpid()));
  // The shell exits right after printf, but the background sleep inherits its output and keeps it
  // open, so waiting for the end of the output would take 300 s. The file records the sleep's
  // process ID for the check below.
  const std::string command = "sleep 300 & echo $! >" + pidFile + "; printf x";
  std::atomic<bool> stop{false};
  const struct {
    std::chrono::milliseconds timeout;
    bool stopped;
  } cases[] = {{std::chrono::milliseconds(500), false}, {std::chrono::seconds(10), true}};
  for (const auto& c : cases) {
    stop = false;
    // Raises the flag 300 ms into the run in the second case only; the first stores false again
    // and has to end at its own 500 ms limit.
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      stop = c.stopped;
    });
    const auto from = std::chrono::steady_clock::now();
    bool wasStopped = false;
    // The inner handler notes a stop and throws it on unchanged; EXPECT_THROW accepts it only
    // because TCustomCommandStopped derives from TBoardDataError. A timeout passes the handler by
    // and leaves wasStopped false.
    EXPECT_THROW(
        try { RunCustomCommand(command, Board(), Limits(c.timeout, 4096, [&] { return stop.load(); })); } catch (
            const TCustomCommandStopped&) {
          wasStopped = true;
          throw;
        },
        TBoardDataError);
    // Joined before the ASSERT below, as returning with a joinable thread would terminate the
    // program.
    stopper.join();
    EXPECT_EQ(c.stopped, wasStopped);
    // Two seconds is well under the second case's 10 s limit, so there only the stop flag can have
    // ended the command in time.
    EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::seconds(2));
    std::ifstream file(pidFile);
    pid_t sleeper = 0;
    ASSERT_TRUE(file >> sleeper);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // SIGKILL is delivered, not awaited
    EXPECT_TRUE(ProcessGone(sleeper)) << sleeper;
  }
  std::remove(pidFile.c_str());
}
}  // namespace
