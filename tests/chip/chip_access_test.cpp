// Transfers on the wire, checked on the simulated chip's log.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

namespace {
using TKind = TSim24Cxx::TKind;

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return bytes;
}

struct Bench {
  explicit Bench(TEpromCapacity capacity = ec32) : chip(TSim24Cxx::For(capacity)) {}
  std::unique_ptr<THat_eeprom_ctlr> Start(TEpromCapacity capacity = ec32) {
    auto ctlr = std::make_unique<THat_eeprom_ctlr>(capacity, TChipPlace{}, chip, chip->Clock());
    ctlr->Init();
    return ctlr;
  }
  std::shared_ptr<TSim24Cxx> chip;
};
}  // namespace

TEST(ChipAccess, ConstructionReadsTheWholeChipWithOneAddressWrite) {
  Bench bench;
  bench.chip->Load(0, Counting(4096));
  auto ctlr = bench.Start();

  const auto& log = bench.chip->Log();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(TKind::Write, log[0].kind);
  EXPECT_EQ(0x0000u, log[0].address);
  EXPECT_EQ(2u, log[0].length);
  EXPECT_EQ(TKind::Read, log[1].kind);
  EXPECT_EQ(4096u, log[1].length);
  EXPECT_EQ(log[0].timeUs, log[1].timeUs) << "no pause between the address write and its read";
  EXPECT_EQ(Counting(4096), *ctlr->Buffer());
  EXPECT_TRUE(ctlr->Initialized());
  EXPECT_EQ("", ctlr->LastError());
}

TEST(ChipAccess, LargeChipIsReadInPiecesTheKernelAccepts) {
  Bench bench(ec256);
  bench.chip->Load(0, Counting(32768));
  auto ctlr = bench.Start(ec256);

  EXPECT_EQ(Counting(32768), *ctlr->Buffer());
  const auto reads = bench.chip->Reads();
  const auto writes = bench.chip->Writes();
  ASSERT_EQ(4u, reads.size());
  ASSERT_EQ(4u, writes.size());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(i * 8192, writes[i].address);
    EXPECT_EQ(2u, writes[i].length);
    EXPECT_EQ(8192u, reads[i].length);
  }
}

TEST(ChipAccess, ShortReadsAreCompletedFromTheNextAddress) {
  Bench bench;
  bench.chip->Load(0, Counting(4096));
  bench.chip->SetReadLimit(1000);
  auto ctlr = bench.Start();

  EXPECT_EQ(Counting(4096), *ctlr->Buffer());
  const auto writes = bench.chip->Writes();
  ASSERT_EQ(5u, writes.size());
  EXPECT_EQ(4000u, writes[4].address);
}

TEST(ChipAccess, UnalignedWriteIsSplitAtPageBoundariesWithAPauseAfterEach) {
  Bench bench;
  auto ctlr = bench.Start();
  bench.chip->ClearLog();
  const uint64_t start = bench.chip->NowUs();
  const TEpromBuffer image = Counting(4096);

  ctlr->WriteArray(0x000E, 0x0014, image);

  const auto writes = bench.chip->Writes();
  ASSERT_EQ(3u, writes.size());
  const uint32_t addresses[] = {0x000E, 0x0010, 0x0020};
  const size_t lengths[] = {4, 18, 4};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(addresses[i], writes[i].address);
    EXPECT_EQ(lengths[i], writes[i].length);
    EXPECT_EQ(start + i * 10000, writes[i].timeUs) << "10 ms pause after each write";
  }
  EXPECT_EQ(start + 30000, bench.chip->NowUs());
  for (uint32_t a = 0x0E; a < 0x22; ++a) EXPECT_EQ(image[a], bench.chip->Memory()[a]) << a;
  EXPECT_EQ(0xFF, bench.chip->Memory()[0x0D]);
  EXPECT_EQ(0xFF, bench.chip->Memory()[0x22]);
}

TEST(ChipAccess, FlashWritesAllPagesThenVerifies) {
  Bench bench;
  auto ctlr = bench.Start();
  ctlr->SetCapacity(ec16);
  ctlr->SetCapacity(ec32);  // any image: the first 2048 bytes blank, then zeros
  bench.chip->ClearLog();

  ctlr->FlashEeprom();

  EXPECT_EQ("", ctlr->LastError());
  const auto writes = bench.chip->Writes();
  const size_t pages = 256;
  ASSERT_EQ(pages + 1, writes.size()) << "the pages, then the read-back's address";
  for (size_t i = 0; i < pages; ++i) {
    EXPECT_EQ(i * 16, writes[i].address);
    EXPECT_EQ(18u, writes[i].length);
  }
  EXPECT_EQ(*ctlr->Buffer(), bench.chip->Memory());
  EXPECT_EQ(1u, bench.chip->Reads().size());
}

TEST(ChipAccess, BlankWritesFFPagesAndLeavesTheImage) {
  Bench bench(ec16);
  bench.chip->Load(0, Counting(2048));
  auto ctlr = bench.Start(ec16);
  bench.chip->ClearLog();

  ctlr->BlankEeprom();

  EXPECT_EQ("", ctlr->LastError());
  const auto writes = bench.chip->Writes();
  ASSERT_EQ(129u, writes.size());
  for (size_t i = 0; i < 128; ++i) {
    EXPECT_EQ(i * 16, writes[i].address);
    EXPECT_EQ(std::vector<uint8_t>(16, 0xFF), writes[i].data);
  }
  EXPECT_EQ(std::vector<uint8_t>(2048, 0xFF), bench.chip->Memory());
  EXPECT_EQ(Counting(2048), *ctlr->Buffer());
}

TEST(ChipAccess, SingleBytesRoundTrip) {
  Bench bench;
  auto ctlr = bench.Start();
  bench.chip->ClearLog();

  ctlr->WriteValue(0x0123, 0xAB);
  const uint8_t back = ctlr->ReadValue(0x0123);

  EXPECT_EQ(0xAB, back);
  EXPECT_EQ("", ctlr->LastError());
  const auto& log = bench.chip->Log();
  ASSERT_EQ(3u, log.size());
  EXPECT_EQ(std::vector<uint8_t>{0xAB}, log[0].data);
  EXPECT_EQ(0x0123u, log[0].address);
  EXPECT_EQ(3u, log[0].length);
  EXPECT_EQ(log[0].timeUs + 10000, log[1].timeUs);
  EXPECT_EQ(1u, log[2].length);
}

TEST(ChipAccess, WithoutThePauseTheChipIsStillBusy) {
  // Shows the simulated write cycle: the fixed pause is what lets the next page through.
  struct TFrozenClock : TClock {
    std::chrono::microseconds Now() override { return {}; }
    void Sleep(std::chrono::microseconds) override {}
  };
  auto chip = TSim24Cxx::For(ec32);
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, std::make_shared<TFrozenClock>());
  ctlr.Init();
  ctlr.FlashEeprom();
  EXPECT_EQ("Error write array", ctlr.LastError());
  EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find("0x0010")) << ctlr.LastErrorDetail();
}

TEST(ChipAccess, DestructionClosesTheDevice) {
  Bench bench;
  { auto ctlr = bench.Start(); EXPECT_TRUE(bench.chip->IsOpen()); }
  EXPECT_FALSE(bench.chip->IsOpen());
}

TEST(ChipAccess, ADeviceThatAppearsLaterIsOpenedByTheNextOperation) {
  Bench bench;
  bench.chip->Load(0, Counting(4096));
  bench.chip->SetOpenError(ENOENT);
  auto ctlr = bench.Start();
  EXPECT_EQ("Error read array", ctlr->LastError());

  bench.chip->SetOpenError(0);
  ctlr->ReadEeprom();

  EXPECT_EQ("", ctlr->LastError());
  EXPECT_EQ(Counting(4096), *ctlr->Buffer());
}

TEST(ChipAccess, WriteArrayRefusesARangeBeyondTheImage) {
  Bench bench;
  auto ctlr = bench.Start();
  bench.chip->ClearLog();
  ctlr->WriteArray(0x0FF8, 16, *ctlr->Buffer());
  EXPECT_EQ("Error write array", ctlr->LastError());
  EXPECT_TRUE(bench.chip->Log().empty());
}
