// Every device fault is reported with the operation's message, its kind and a
// detail a user can act on, and none of them changes the image.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

namespace {
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  // The low byte of i decides the value, so it repeats every 256 bytes, starting at 0x5A. It is
  // 0xFF once in each such block, at offset 0xA5, which the counts of differing bytes below depend
  // on.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i ^ 0x5A);
  return bytes;
}

// Takes the chip off the bus once the given phase has reported done bytes.
struct TUnplugAt : TChipJob {
  TUnplugAt(TSim24Cxx& chip, TChipPhase phase, uint32_t done) : chip(chip), phase(phase), done(done) {}
  void Progress(TChipPhase p, uint32_t d, uint32_t) override {
    // The match is exact, so done has to be a figure that is really reported for that phase; with
    // one that falls between two reports the chip would stay on the bus.
    if (p == phase && d == done) chip.SetPresent(false);
  }
  // Held by reference: the chip must outlive the job.
  TSim24Cxx& chip;
  TChipPhase phase;
  uint32_t done;
};

// One row of the table. The test loads the chip and calls Init, then runs before and operation in
// that order, so a fault set in before does not disturb Init.
struct FaultCase {
  const char* name;
  TChipPlace place;                         // where the controller looks; the chip is at /dev/i2c-0, 0x50
  std::function<void(TSim24Cxx&)> before;   // before the operation
  std::function<void(THat_eeprom_ctlr&, TSim24Cxx&)> operation;
  const char* message;
  TFailureKind kind;
  // Each piece is searched for on its own, so their order here does not matter and text between
  // them is not checked.
  std::vector<const char*> detail;  // pieces the detail must hold
};

void Nothing(TSim24Cxx&) {}
void Read(THat_eeprom_ctlr& t, TSim24Cxx&) { t.ReadEeprom(); }
void Flash(THat_eeprom_ctlr& t, TSim24Cxx&) { t.FlashEeprom(); }
void Blank(THat_eeprom_ctlr& t, TSim24Cxx&) { t.BlankEeprom(); }
// With the device opened again, as after a restart.
void Reread(THat_eeprom_ctlr& t, TSim24Cxx&) {
  // Init may have left the device open; closing it makes the read open and bind again, which is
  // where SetOpenError and SetBindError take effect.
  t.CloseDevice();
  t.ReadEeprom();
}
void Reflash(THat_eeprom_ctlr& t, TSim24Cxx&) {
  t.CloseDevice();
  t.FlashEeprom();
}
// The chip is blank, the image is not: every page is written.
void Blanked(TSim24Cxx& c) { c.Fill(0xFF); }
const TChipPlace Bus0{};
const TChipPlace Bus1At57{"/dev/i2c-1", 0x57};
const TChipPlace Bus7{"/dev/i2c-7", 0x50};

// For writes the rows also pin what the detail says became of the chip: unchanged, or how many
// pages were written and where. The ec32 pages here are 32 bytes, so 4,096 bytes make 128 pages.
const FaultCase Cases[] = {
    {"absent_bus_0", Bus0, [](TSim24Cxx& c) { c.SetOpenError(ENOENT); }, Reread, msg::ReadArray,
     TFailureKind::DeviceUnavailable,
     {"Could not open /dev/i2c-0: No such file or directory. I2C bus 0 is not there: load i2c-dev (sudo modprobe "
      "i2c-dev); or use bus 9, made first if ls /dev/i2c-9 finds none (sudo dtoverlay i2c-gpio i2c_gpio_sda=0 "
      "i2c_gpio_scl=1 bus=9, no reboot); or add dtparam=i2c_vc=on"}},
    {"absent_bus_1", Bus1At57, Nothing, Read, msg::ReadArray, TFailureKind::DeviceUnavailable,
     {"Could not open /dev/i2c-1", "add dtparam=i2c_arm=on"}},
    {"absent_bus_7", Bus7, Nothing, Read, msg::ReadArray, TFailureKind::DeviceUnavailable,
     {"Could not open /dev/i2c-7", "sudo modprobe i2c-dev"}},
    {"no_permission", Bus0, [](TSim24Cxx& c) { c.SetOpenError(EACCES); }, Reread, msg::ReadArray,
     TFailureKind::DeviceUnavailable, {"/dev/i2c-0: Permission denied", "i2c group"}},
    {"address_busy", Bus0, [](TSim24Cxx& c) { c.SetBindError(EBUSY); }, Reflash, msg::WriteArray,
     TFailureKind::DeviceUnavailable,
     {"Could not select address 0x50 on /dev/i2c-0: Device or resource busy. A kernel driver such as at24 owns 0x50: "
      "unbind it (echo 0-0050 | sudo tee /sys/bus/i2c/drivers/at24/unbind) or remove its overlay.",
      "The chip was not changed."}},
    {"address_busy_elsewhere", Bus1At57,
     [](TSim24Cxx& c) {
       // The chip moves to bus 1 after Init has looked there without finding it, so Read has to
       // open the device itself and meets the bind error with no CloseDevice before it.
       c.SetPlace(Bus1At57);
       c.SetBindError(EBUSY);
     },
     Read, msg::ReadArray, TFailureKind::DeviceUnavailable,
     {"address 0x57 on /dev/i2c-1", "echo 1-0057 | sudo tee /sys/bus/i2c/drivers/at24/unbind"}},
    {"no_chip", Bus0, [](TSim24Cxx& c) { c.SetPresent(false); }, Read, msg::ReadArray, TFailureKind::TransferFailed,
     {"Could not read 1,024 bytes at address 0x0000 from /dev/i2c-0: Remote I/O error. No chip acknowledged at 0x50"}},
    {"bus_io_error", Bus0,
     [](TSim24Cxx& c) {
       // The chip is as absent as in no_chip; just the error code differs, and with it the advice
       // expected in the detail.
       c.SetPresent(false);
       c.SetNackError(EIO);
     },
     Read, msg::ReadArray, TFailureKind::TransferFailed,
     {"Could not read 1,024 bytes at address 0x0000 from /dev/i2c-0: Input/output error. The bus reported an I/O error "
      "at 0x50. Check that the board is fitted and powered."}},
    {"no_ack_on_read", Bus0, [](TSim24Cxx& c) { c.NackFromTransfer(1); }, Read, msg::ReadArray,
     TFailureKind::TransferFailed, {"0x0000", "/dev/i2c-0", "Remote I/O error", "0x50"}},
    {"write_protected_flash", Bus0,
     [](TSim24Cxx& c) {
       // The refused write shows up as a difference between image and chip. Pattern itself holds
       // 0xFF in 16 of its 4,096 bytes, which leaves 4,080 that differ.
       Blanked(c);
       c.SetWriteProtect(true);
     },
     Flash, msg::WriteArray, TFailureKind::VerifyMismatch,
     {"Verify failed: 4,080 bytes differ, the first at address 0x0000 (wrote 0x5A, read 0xFF).", "write-protected",
      "smaller than the 24C32 chosen", " The chip holds what it held before: not a byte was changed."}},
    {"write_protected_blank", Bus0, [](TSim24Cxx& c) { c.SetWriteProtect(true); }, Blank, msg::BlankEeprom,
     TFailureKind::VerifyMismatch, {"Verify failed: 4,080 bytes differ", "write-protected"}},
    {"silent_after_page_3", Bus0, Blanked,
     [](THat_eeprom_ctlr& t, TSim24Cxx& c) {
       // 96 bytes are three pages, so the write at 0x0060 is the first to find no chip, and the
       // detail must count 0x0000 to 0x005F as written.
       TUnplugAt job(c, TChipPhase::Writing, 96);
       t.FlashEeprom(job);
     },
     msg::WriteArray, TFailureKind::TransferFailed,
     {"Could not write 32 bytes at address 0x0060 on /dev/i2c-0: the chip at 0x50 did not finish its write cycle",
      " The chip was changed: 3 pages (96 bytes) from 0x0000 to 0x005F were written."}},
    {"silent_before_the_first_page", Bus0, Nothing,
     [](THat_eeprom_ctlr& t, TSim24Cxx& c) {
       // Reading reaches 4096 when the whole chip has been read ahead of the first write.
       // Unplugged there, the chip has received no page, hence "not changed".
       TUnplugAt job(c, TChipPhase::Reading, 4096);
       t.BlankEeprom(job);
     },
     msg::BlankEeprom, TFailureKind::TransferFailed,
     {"Could not write 32 bytes at address 0x0000 on /dev/i2c-0: Remote I/O error. No acknowledge from 0x50",
      "The chip was not changed."}},
    {"silent_before_the_read_back", Bus0, Blanked,
     [](THat_eeprom_ctlr& t, TSim24Cxx& c) {
       // The last page has been sent when the chip goes, so the failure falls in the read back:
       // the message is ReadArray although the operation is a flash.
       TUnplugAt job(c, TChipPhase::Writing, 4096);
       t.FlashEeprom(job);
     },
     msg::ReadArray, TFailureKind::TransferFailed,
     {"Reading the chip back failed: Could not read 1,024 bytes at address 0x0000 from /dev/i2c-0: the chip at 0x50 "
      "did not finish its write cycle",
      "The chip was changed: 128 pages (4,096 bytes) from 0x0000 to 0x0FFF were written."}},
    {"no_ack_on_read_value", Bus0, [](TSim24Cxx& c) { c.NackFromTransfer(0); },
     [](THat_eeprom_ctlr& t, TSim24Cxx&) { t.ReadValue(0x10); }, msg::ReadValue, TFailureKind::TransferFailed,
     {"0x0010", "Remote I/O error"}},
    {"no_ack_on_write_value", Bus0, [](TSim24Cxx& c) { c.NackFromTransfer(0); },
     [](THat_eeprom_ctlr& t, TSim24Cxx&) { t.WriteValue(0x20, 1); }, msg::WriteValue, TFailureKind::TransferFailed,
     {"0x0020", "write-protected"}},
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// FaultCase; failures then show the row's name.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class ChipFaults : public testing::TestWithParam<FaultCase> {};
}  // namespace

TEST_P(ChipFaults, ReportedWithCauseAndImageUnchanged) {
  const FaultCase& fault = GetParam();
  auto chip = TSim24Cxx::For(ec32);
  // Loaded before Init, which reads it into the image where place leads to this chip. Whatever
  // before does to the chip afterwards leaves the image alone, so the two can differ.
  chip->Load(0, Pattern(4096));
  THat_eeprom_ctlr ctlr(ec32, fault.place, chip, chip->Clock());
  ctlr.Init();
  // A copy, as the final comparison would otherwise hold the buffer against itself.
  const TEpromBuffer imageBefore = *ctlr.Buffer();
  fault.before(*chip);

  fault.operation(ctlr, *chip);

  EXPECT_EQ(fault.message, ctlr.LastError());
  EXPECT_EQ(fault.kind, ctlr.LastFailureKind());
  for (const char* piece : fault.detail)
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(piece)) << "missing \"" << piece << "\" in "
                                                                      << ctlr.LastErrorDetail();
  EXPECT_EQ(imageBefore, *ctlr.Buffer());
  EXPECT_TRUE(ctlr.Initialized());
}

// The row's name becomes part of the test's name, so it must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ChipFaults, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(ChipFaults, WithoutADeviceTheImageIsZeroFilledAndNothingIsDecoded) {
  auto chip = TSim24Cxx::For(ec32);
  // Set ahead of Init, unlike in the table, so the controller never gets to read the pattern or
  // anything else from the chip.
  chip->SetOpenError(ENOENT);
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  EXPECT_EQ(TEpromBuffer(4096, 0), *ctlr.Buffer());
  EXPECT_EQ(0, ctlr.Atoms().header.signature[0]);
  EXPECT_TRUE(ctlr.Initialized());
}

TEST(ChipFaults, AFailedLoadKeepsThePreviousImage) {
  auto chip = TSim24Cxx::For(ec32);
  chip->Load(0, Pattern(4096));
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  // Makes the chip differ from the image, so bytes copied over by the incomplete read would show
  // up as zeros in the comparison.
  chip->Fill(0x00);
  chip->NackFromTransfer(5);  // part of the chip is read, then nothing answers
  ctlr.ReadEeprom();
  EXPECT_EQ(Pattern(4096), *ctlr.Buffer());
}
