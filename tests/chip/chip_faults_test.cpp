// Every device fault is reported with the operation's message and a detail a
// user can act on, and none of them changes the image.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

namespace {
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i ^ 0x5A);
  return bytes;
}

struct FaultCase {
  const char* name;
  std::function<void(TSim24Cxx&)> before;  // before construction
  std::function<void(TSim24Cxx&)> after;   // after construction, before the operation
  std::function<void(THat_eeprom_ctlr&)> operation;
  const char* message;
  std::vector<const char*> detail;  // pieces the detail must hold
};

void Nothing(TSim24Cxx&) {}
void Construct(THat_eeprom_ctlr&) {}

const FaultCase Cases[] = {
    {"absent", [](TSim24Cxx& c) { c.SetOpenError(ENOENT); }, Nothing, Construct, "Error read array",
     {"/dev/i2c-0", "No such file or directory", "dtparam=i2c_vc=on"}},
    {"no_permission", [](TSim24Cxx& c) { c.SetOpenError(EACCES); }, Nothing, Construct, "Error read array",
     {"/dev/i2c-0", "Permission denied", "i2c group"}},
    {"address_busy", [](TSim24Cxx& c) { c.SetBindError(EBUSY); }, Nothing, Construct, "Error read array",
     {"0x50", "/dev/i2c-0", "Device or resource busy", "at24"}},
    {"no_ack_on_read", Nothing, [](TSim24Cxx& c) { c.NackFromTransfer(1); },
     [](THat_eeprom_ctlr& t) { t.ReadEeprom(); }, "Error read array",
     {"0x0000", "/dev/i2c-0", "Remote I/O error", "0x50"}},
    {"write_protected_flash", Nothing, [](TSim24Cxx& c) { c.SetWriteProtect(true); c.Fill(0xFF); },
     [](THat_eeprom_ctlr& t) { t.FlashEeprom(); }, "Error write array",
     {"Verify failed", "the first at address 0x0000", "write-protected"}},
    {"write_protected_blank", Nothing, [](TSim24Cxx& c) { c.SetWriteProtect(true); },
     [](THat_eeprom_ctlr& t) { t.BlankEeprom(); }, "Error blank eeprom",
     {"Verify failed", "4080 bytes differ", "write-protected"}},
    {"no_ack_at_page_3", Nothing, [](TSim24Cxx& c) { c.NackFromTransfer(3); },
     [](THat_eeprom_ctlr& t) { t.FlashEeprom(); }, "Error write array",
     {"0x0030", "Remote I/O error", "chip was changed: 48 bytes"}},
    {"no_ack_on_first_page", Nothing, [](TSim24Cxx& c) { c.NackFromTransfer(0); },
     [](THat_eeprom_ctlr& t) { t.BlankEeprom(); }, "Error blank eeprom",
     {"0x0000", "chip was not changed"}},
    {"no_ack_on_read_back", Nothing, [](TSim24Cxx& c) { c.NackFromTransfer(257); },
     [](THat_eeprom_ctlr& t) { t.FlashEeprom(); }, "Error read array",
     {"written, but reading it back failed", "Remote I/O error"}},
    {"no_ack_on_read_value", Nothing, [](TSim24Cxx& c) { c.NackFromTransfer(0); },
     [](THat_eeprom_ctlr& t) { t.ReadValue(0x10); }, "Error read value", {"0x0010", "Remote I/O error"}},
    {"no_ack_on_write_value", Nothing, [](TSim24Cxx& c) { c.NackFromTransfer(0); },
     [](THat_eeprom_ctlr& t) { t.WriteValue(0x20, 1); }, "Error write value", {"0x0020", "write-protected"}},
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class ChipFaults : public testing::TestWithParam<FaultCase> {};
}  // namespace

TEST_P(ChipFaults, ReportedWithCauseAndImageUnchanged) {
  const FaultCase& fault = GetParam();
  auto chip = TSim24Cxx::For(ec32);
  chip->Load(0, Pattern(4096));
  fault.before(*chip);
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  const TEpromBuffer imageBefore = *ctlr.Buffer();
  fault.after(*chip);

  fault.operation(ctlr);

  EXPECT_EQ(fault.message, ctlr.LastError());
  for (const char* piece : fault.detail)
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(piece)) << "missing \"" << piece << "\" in "
                                                                      << ctlr.LastErrorDetail();
  EXPECT_EQ(imageBefore, *ctlr.Buffer());
  EXPECT_TRUE(ctlr.Initialized());
}

INSTANTIATE_TEST_SUITE_P(Table, ChipFaults, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(ChipFaults, WithoutADeviceTheImageIsZeroFilledAndNothingIsDecoded) {
  auto chip = TSim24Cxx::For(ec32);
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
  chip->Fill(0x00);
  chip->NackFromTransfer(1);  // the address is taken, the read is not
  ctlr.ReadEeprom();
  EXPECT_EQ(Pattern(4096), *ctlr.Buffer());
}
