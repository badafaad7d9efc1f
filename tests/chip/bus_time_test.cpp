// The simulated chip's bus time, which the benchmark's figures stand on.
#include <gtest/gtest.h>

#include "chip_rig.h"

TEST(BusTime, EveryByteOnTheWireTakesNineClocksAndARefusalOnlyItsAddressByte) {
  struct TCase {
    uint32_t hertz;
    bool present;
    uint64_t us;
  } cases[] = {
      // The probe for a 24C16, refused: its address byte. Then four 1 KiB pieces: the address byte and two
      // word-address bytes, then the address byte and the data.
      {100'000, true, (1 + 4 * (3 + 1025)) * 90},
      {400'000, true, (1 + 4 * (3 + 1025)) * 90 / 4},
      {100'000, false, 2 * 90},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hertz) + (c.present ? "" : " absent"));
    TChipRig rig;
    rig.chip->SetBusClock(c.hertz);
    rig.chip->SetPresent(c.present);
    rig.chip->Advance(7);

    rig.ctlr.ReadEeprom();

    EXPECT_EQ(7000u, rig.chip->OpenedAtUs());
    EXPECT_EQ(c.us, rig.chip->LastTransferEndUs() - rig.chip->OpenedAtUs());
    EXPECT_EQ(rig.chip->LastTransferEndUs(), rig.chip->NowUs());
  }
}

TEST(BusTime, TheWriteCycleStartsOnceThePageHasCrossedTheWire) {
  TChipRig rig;
  rig.chip->SetBusClock(100'000);
  rig.ctlr.WriteValue(0x0040, 0x12);
  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  const auto& log = rig.chip->Log();
  // The page write (the address byte, two word-address bytes and the data: 360 us), then the first poll the chip
  // answers, 5 ms after that.
  ASSERT_GE(log.size(), 2u);
  EXPECT_GE(log.back().timeUs, log.front().timeUs + 360 + 5000);
}
