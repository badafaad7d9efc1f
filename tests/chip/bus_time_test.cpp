// The simulated chip's bus time, which the benchmark's figures stand on.
#include <gtest/gtest.h>

#include "chip_rig.h"
#include "write_cycle.h"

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

TEST(BusTime, AfterEachPageTheNextTransferGoesOutWithinOneRefusedTryAndOnePause) {
  for (uint32_t hertz : {100'000u, 400'000u}) {
    SCOPED_TRACE(hertz);
    const uint64_t addressByteUs = 9'000'000 / hertz;
    TChipRig rig;
    rig.chip->SetBusClock(hertz);
    std::vector<uint8_t> image(4096, 0xFF);
    image[0x0000] = 1;
    image[0x0020] = 2;
    image[0x0100] = 3;
    rig.GiveImage(image);

    rig.ctlr.FlashEeprom();

    ASSERT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    const auto& log = rig.chip->Log();
    int pages = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i].kind != TSim24Cxx::TKind::Write || log[i].data.empty() || log[i].result < 0) continue;
      ++pages;
      const uint64_t idleFrom = log[i].timeUs + (1 + log[i].length) * addressByteUs + 5000;
      size_t next = i + 1, refused = 0;
      for (; next < log.size() && log[next].result < 0; ++next) ++refused;
      ASSERT_LT(next, log.size());
      EXPECT_GE(log[next].timeUs, idleFrom);
      EXPECT_LE(log[next].timeUs, idleFrom + addressByteUs + static_cast<uint64_t>(AckPollInterval.count()))
          << "page " << pages;
      // A pause between tries, not a spin: at most one try per 20 us beside its address byte.
      EXPECT_LE(refused, 5000 / (addressByteUs + 20) + 1) << "page " << pages;
    }
    EXPECT_EQ(3, pages);
  }
}
