// decode --json read back by a JSON parser: the keys the man page lists, and their values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_rig.h"

namespace {
using nlohmann::json;

// Runs the command and checks the tie between status and failure: null with a silent standard
// error for 0, otherwise a text that standard error repeats. Without args it decodes the rig's
// chip.
json DecodedJson(TCliRig& rig, int status, std::vector<std::string> args = {"decode", "--json"}) {
  const TCliResult r = rig.Run(args);
  EXPECT_EQ(status, r.status) << r.err;
  // The reason for status 1 is on standard error as well.
  const json j = json::parse(r.out);
  if (status == 0) {
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(j["failure"].is_null());
  } else {
    EXPECT_NE(std::string::npos, r.err.find(std::string(j["failure"]))) << r.err;
  }
  return j;
}

TEST(DecodeJson, APlatformImageWithABadCrcAndAwkwardTexts) {
  TCliRig rig;
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(3);
  // A quote, a backslash, a control character and a byte that is no UTF-8.
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 0x1234, 2, "A\"C\\M\x01", "B\xFF");
  w.Gpio(1, 0x12, 0x01, std::vector<uint8_t>(28, 0x87));
  // SpoilLastCrc acts on the atom written just before it, so it must follow the custom atom
  // directly. The other two atoms keep good CRCs.
  w.Atom(4, 2, {1, 2, 3}).SpoilLastCrc().Eeplen();
  rig.chip->Memory() = w.Image();

  const json j = DecodedJson(rig, 1);
  // Parts that the image lacks are present as null, so a reader can rely on the keys; gpio_bank1,
  // power and dt_name below are such parts.
  for (const char* key : {"header", "layout", "atoms", "vendor", "gpio", "notes", "problems", "failure"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(json({{"state", "hat"}, {"text", ""}, {"signature", "R-Pi"}, {"version", 1}, {"atoms", 3},
                  {"length", w.Pos()}}),
            j["header"]);
  EXPECT_EQ("HAT layout", j["layout"]["name"]);
  // The spoilt CRC fits neither kind, so the layout rests on the two atoms that agree.
  EXPECT_EQ("majority", j["layout"]["basis"]);
  ASSERT_EQ(3u, j["atoms"].size());
  // The offset is the 12-byte file header, the vendor atom (8 header, 24 fixed fields and CRC, 6
  // and 2 bytes of text) and the GPIO atom of 40, which makes 92. The length of 5 is three data
  // bytes and the CRC. The crc and check_text are copied from the output, so this comparison does
  // not test them.
  EXPECT_EQ(json({{"index", 2}, {"type", 4}, {"type_text", "0x0004 custom data"}, {"count", 2},
                  {"offset", 12 + (8 + 24 + 6 + 2) + 40}, {"length", 5}, {"crc", j["atoms"][2]["crc"]},
                  {"check", "bad"}, {"check_text", j["atoms"][2]["check_text"]}, {"data", "010203"}}),
            j["atoms"][2]);
  EXPECT_EQ("arc", j["atoms"][0]["check"]);
  EXPECT_EQ(BoardUuid, j["vendor"]["uuid"]);
  EXPECT_EQ(0x1234, j["vendor"]["product_id"]);
  EXPECT_EQ(2, j["vendor"]["product_version"]);
  EXPECT_EQ("A\"C\\M\x01", j["vendor"]["vendor"]);
  // The byte that is no UTF-8 comes out as U+FFFD, without which the document would not parse.
  EXPECT_EQ("B\xEF\xBF\xBD", j["vendor"]["product"]);
  EXPECT_EQ(0x12, j["gpio"]["bank_drive"]);
  EXPECT_EQ(0x01, j["gpio"]["power"]);
  EXPECT_EQ(std::vector<int>(28, 0x87), j["gpio"]["pins"].get<std::vector<int>>());
  // The byte 0x12 split up: the low four bits give drive 2, the next two slew 1 and the top two
  // hysteresis 0.
  EXPECT_EQ(2, j["gpio"]["drive"]);
  EXPECT_EQ(1, j["gpio"]["slew"]);
  EXPECT_EQ(0, j["gpio"]["hysteresis"]);
  EXPECT_EQ(1, j["gpio"]["back_power"]);
  ASSERT_EQ(28u, j["gpio"]["gpios"].size());
  // 0x87 is the used bit plus function 7, which is ALT3; the pull bits are zero, so the pull is
  // DEFAULT.
  EXPECT_EQ(json({{"gpio", 5}, {"byte", 0x87}, {"used", true}, {"function", "ALT3"}, {"pull", "DEFAULT"}}),
            j["gpio"]["gpios"][5]);
  EXPECT_TRUE(j["gpio_bank1"].is_null());
  EXPECT_TRUE(j["power"].is_null());
  EXPECT_TRUE(j["dt_name"].is_null());
  ASSERT_EQ(1u, j["problems"].size());
  EXPECT_EQ("crc-mismatch", j["problems"][0]["kind"]);
  EXPECT_EQ(2, j["problems"][0]["atom"]);
  // Position 0 means that the text starts with this; what follows it is left open.
  EXPECT_EQ(0u, std::string(j["problems"][0]["text"]).find("Atom 2: CRC mismatch"));
  EXPECT_EQ(0u, std::string(j["failure"]).find("the Pi would trip over 1 problem, the first: Atom 2: CRC mismatch"));
}

TEST(DecodeJson, AHatPlusNamesItsOverlayAndItsPowerSupply) {
  TCliRig rig;
  THatImageWriter w(4096);
  // The last argument makes the header HAT+; the images of this test file that leave it out are
  // plain HATs.
  w.Crc(TWriterCrc::Arc).Header(3, 0, 2);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 1, "A", "B");
  w.Atom(3, 1, {'m', 'y', '\n'}).Power(2, 3000).Eeplen();
  rig.chip->Memory() = w.Image();
  // The firmware looks the name up as a file: a line end in it is a problem.
  const json j = DecodedJson(rig, 1);
  EXPECT_EQ("my\n", j["dt_name"]);
  // The atom's data stays raw hex, 6d 79 0a, next to the decoded name, so the line end is visible
  // in both.
  EXPECT_EQ("6d790a", j["atoms"][1]["data"]);
  ASSERT_EQ(1u, j["problems"].size());
  EXPECT_EQ("bad-overlay-name", j["problems"][0]["kind"]);
  EXPECT_EQ(json({{"current_supply_ma", 3000}}), j["power"]);
}

TEST(DecodeJson, GpioBank1ByName) {
  TCliRig rig;
  std::vector<uint8_t> pins1(18, 0);
  // Entry 2 of bank 1 is GPIO 28 + 2 = 30, the number the output must show.
  pins1[2] = 0xC4;
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(3);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 1, "A", "B");
  // Bank 0 gets an empty pin list and the image still passes, so the status of 0 does not depend
  // on any bank-0 pin being used.
  w.Gpio(1, 0, 0, {}).GpioBank1(2, 0x68, pins1).Eeplen();
  rig.chip->Memory() = w.Image();
  const json j = DecodedJson(rig, 0);
  // 0x68 is 01 10 1000 in binary: hysteresis 1, slew 2, drive 8.
  EXPECT_EQ(8, j["gpio_bank1"]["drive"]);
  EXPECT_EQ(2, j["gpio_bank1"]["slew"]);
  EXPECT_EQ(1, j["gpio_bank1"]["hysteresis"]);
  ASSERT_EQ(18u, j["gpio_bank1"]["gpios"].size());
  EXPECT_EQ(json({{"gpio", 30}, {"byte", 0xC4}, {"used", true}, {"function", "ALT0"}, {"pull", "DOWN"}}),
            j["gpio_bank1"]["gpios"][2]);
  // With the used bit clear, function and pull are null, although zero bits would otherwise read
  // as INPUT and DEFAULT.
  EXPECT_EQ(json({{"gpio", 28}, {"byte", 0}, {"used", false}, {"function", nullptr}, {"pull", nullptr}}),
            j["gpio_bank1"]["gpios"][0]);
}

TEST(DecodeJson, ABlankChipHasNoHeaderFieldsNoVendorAndNoProblemsButFails) {
  TCliRig rig;
  // Nothing is loaded first: the rig's chip starts blank.
  const json j = DecodedJson(rig, 1);
  EXPECT_EQ(json({{"state", "blank-ff"}, {"text", "The chip is blank (every byte 0xFF)"}, {"signature", nullptr},
                  {"version", nullptr}, {"atoms", nullptr}, {"length", nullptr}}),
            j["header"]);
  EXPECT_EQ(json::array(), j["atoms"]);
  EXPECT_TRUE(j["vendor"].is_null());
  EXPECT_TRUE(j["gpio"].is_null());
  // A blank chip has no atoms to find problems in, so a reader must look at failure and not take
  // an empty list for success.
  EXPECT_EQ(json::array(), j["problems"]);
  EXPECT_EQ("no HAT header: the chip is blank (every byte 0xFF)", j["failure"]);
}

// A file cut short reads as 0xFF past its end: only the failure says where it ends.
TEST(DecodeJson, ACutFileGivesBothLengths) {
  TCliRig rig;
  const std::vector<uint8_t> board = BoardImage();
  // The image's length is little-endian in bytes 8 to 11. The top byte is widened to unsigned
  // first, because shifting a byte of 0x80 or more by 24 would overflow an int.
  const uint32_t length = board[8] | board[9] << 8 | board[10] << 16 | uint32_t{board[11]} << 24;
  // 40 bytes keep the 12-byte header whole, so the stated length can still be read, and cut into
  // the vendor atom behind it.
  WriteText(rig / "cut.eep", Text(board).substr(0, 40));
  const json j = DecodedJson(rig, 1, {"decode", "--json", rig / "cut.eep"});
  EXPECT_EQ("the file ends at byte 40; the image says " + std::to_string(length), j["failure"]);
}
}  // namespace
