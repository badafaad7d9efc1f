// After a page write the chip is waited for by retrying the next transfer while
// it is refused, not by a fixed pause.
#include <gtest/gtest.h>

#include <cerrno>

#include "chip_rig.h"
#include "write_cycle.h"

namespace {
using namespace std::chrono_literals;
// The most that polling may add to a write cycle: a chip that finishes just after a refusal is
// asked again one interval later.
const uint64_t PollUs = static_cast<uint64_t>(AckPollInterval.count());

// An image that differs from a blank 24C32 in its 32-byte pages at 0x0000, 0x0020 and 0x0100.
std::vector<uint8_t> ThreePages() {
  std::vector<uint8_t> image(4096, 0xFF);
  image[0x0000] = 1;
  // The last byte of the page at 0x0020, which runs to 0x003F.
  image[0x003F] = 2;
  image[0x0100] = 3;
  return image;
}

// The times at which the chip took page writes, then the first transfer it took after them.
std::vector<uint64_t> TakenTimes(const TSim24Cxx& chip) {
  // writing tells whether the last transfer taken was a page write. If the chip takes an address,
  // three pages and an address, the times of the last four are kept and the loop ends there.
  std::vector<uint64_t> times;
  bool writing = false;
  for (const auto& t : chip.Log()) {
    if (t.result < 0) continue;
    // A write without data only sets the address and starts no write cycle, so it is not a page.
    const bool page = t.kind == TSim24Cxx::TKind::Write && !t.data.empty();
    if (page || writing) times.push_back(t.timeUs);
    if (writing && !page) break;
    writing = page;
  }
  return times;
}
}  // namespace

TEST(AckPolling, EachTransferGoesOutAsSoonAsTheChipAcknowledges) {
  for (auto cycle : {1000us, 3000us, 5000us, 10000us}) {
    TChipRig rig;
    rig.chip->SetWriteCycle(cycle);
    rig.GiveImage(ThreePages());

    rig.ctlr.FlashEeprom();

    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    const std::vector<uint64_t> times = TakenTimes(*rig.chip);
    ASSERT_EQ(4u, times.size()) << "three pages, then the verify's address";
    for (size_t i = 1; i < times.size(); ++i) {
      const uint64_t gap = times[i] - times[i - 1];
      // The chip takes nothing during its cycle, which gives the lower bound; the upper one rules
      // out a fixed pause. For a 5000 us cycle the gap must lie between 5000 and 5000 + PollUs.
      EXPECT_GE(gap, static_cast<uint64_t>(cycle.count())) << cycle.count() << " us cycle, after page " << i;
      EXPECT_LE(gap, static_cast<uint64_t>(cycle.count()) + PollUs) << cycle.count() << " us cycle, after page " << i;
    }
  }
}

TEST(AckPolling, EveryWayAnAdapterReportsANackIsWaitedOut) {
  for (int error : {EREMOTEIO, ENXIO, EIO}) {
    TChipRig rig;
    rig.chip->SetNackError(error);
    rig.GiveImage(ThreePages());
    rig.ctlr.FlashEeprom();
    EXPECT_EQ("", rig.ctlr.LastError()) << error << ": " << rig.ctlr.LastErrorDetail();
    // The whole memory is compared, so a page lost while the chip was refusing would show, and so
    // would a stray write.
    EXPECT_EQ(ThreePages(), rig.chip->Memory());
  }
}

TEST(AckPolling, AChipBusyLongerThanTheLimitFailsNamingItsWriteCycle) {
  TChipRig rig;
  // Longer than the 25 ms limit: the first page is taken, and the second, at 0x0020, is refused
  // until time runs out.
  rig.chip->SetWriteCycle(30ms);
  rig.GiveImage(ThreePages());

  rig.ctlr.FlashEeprom();

  EXPECT_EQ(TFailureKind::TransferFailed, rig.ctlr.LastFailureKind());
  EXPECT_EQ("Error write array", rig.ctlr.LastError());
  EXPECT_EQ(
      "Could not write 32 bytes at address 0x0020 on /dev/i2c-0: the chip at 0x50 did not finish its write cycle: "
      "it refused every transfer for 25 ms after the write (Remote I/O error). The chip was changed: 1 page "
      "(32 bytes) from 0x0000 to 0x001F was written.",
      rig.ctlr.LastErrorDetail());
  const auto& log = rig.chip->Log();
  // Measured from the one page that was taken to the last refused attempt: not given up early, and
  // at most one poll interval late.
  const uint64_t waited = log.back().timeUs - rig.chip->Writes().front().timeUs;
  EXPECT_GE(waited, 25000u);
  EXPECT_LE(waited, 25000u + PollUs);
}

TEST(AckPolling, ARefusalWithNoWriteBeforeItIsNotRetried) {
  TChipRig rig;
  rig.chip->SetPresent(false);
  rig.ctlr.ReadEeprom();
  EXPECT_EQ(2u, rig.chip->Log().size()) << "the probe for a 24C16 and the address write, once each";
  // The simulated clock has not moved, so no waiting took place around the refusals either.
  EXPECT_EQ(0u, rig.chip->NowUs());
  EXPECT_NE(std::string::npos, rig.ctlr.LastErrorDetail().find("No chip acknowledged at 0x50"))
      << rig.ctlr.LastErrorDetail();
}

TEST(AckPolling, SingleWritesReturnOnlyOnceTheChipHasFinished) {
  for (bool array : {false, true}) {
    TChipRig rig;
    if (array)
      rig.ctlr.WriteArray(0x0010, 4, Counting(4096));
    else
      rig.ctlr.WriteValue(0x0010, 0x5A);
    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    const auto& last = rig.chip->Log().back();
    EXPECT_EQ(TSim24Cxx::TKind::Read, last.kind) << "an acknowledged poll ends it";
    EXPECT_GE(last.result, 0);
    // No write cycle is set in this test, so the 5000 us rest on the simulated chip's default;
    // changing that default means changing this number.
    EXPECT_GE(last.timeUs, rig.chip->Writes().front().timeUs + 5000);
    // The array fills 0x0010 to 0x0013, which makes 0x0014 the first byte after it, still blank
    // unless a poll wrote there.
    EXPECT_EQ(0xFF, rig.chip->Memory()[0x0014]) << "the poll wrote nothing";
  }
}

TEST(AckPolling, AChipThatNeverFinishesASingleWriteIsReported) {
  TChipRig rig;
  // The byte is taken but its cycle outlasts the 25 ms limit, so the message has to report both
  // the failure and the changed byte.
  rig.chip->SetWriteCycle(40ms);
  rig.ctlr.WriteValue(0x0123, 0x01);
  EXPECT_EQ("Error write value", rig.ctlr.LastError());
  EXPECT_EQ(
      "The chip at 0x50 on /dev/i2c-0 did not finish the write cycle after the write at address 0x0123: it "
      "refused every transfer for 25 ms after the write (Remote I/O error). The chip was changed: 1 page (1 byte) "
      "from 0x0123 to 0x0123 was written.",
      rig.ctlr.LastErrorDetail());
}
