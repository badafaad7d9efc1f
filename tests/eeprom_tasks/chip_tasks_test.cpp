// The use cases on the simulated chip: what they return, the failure's parts
// included, and what the chip then holds.
#include <gtest/gtest.h>

#include <cerrno>

#include "chip_tasks.h"
#include "hat_image_writer.h"
#include "sim_24cxx.h"

namespace {
// Calls FlashImage, VerifyChip and ReadChip directly and compares their outcomes with the
// simulator's memory. The fixture gives each test a fresh 24C32, an access to it on the
// simulator's own clock, and an image of its full 4096 bytes. The image's bytes step by 7,
// repeating after 256, so neighbouring bytes and neighbouring 32-byte pages differ and a misplaced
// write is noticed.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

// The order of the members matters: chip is built from sim, so sim has to be declared first.
struct TChipTasks : testing::Test {
  std::shared_ptr<TSim24Cxx> sim = TSim24Cxx::For(ec32);
  TChipAccess chip{TChipPlace{}, sim, sim->Clock()};
  const TEpromBuffer image = Pattern(4096);
};
}  // namespace

TEST_F(TChipTasks, AFlashSaysWhatItWroteAndTheChipThenHoldsTheImage) {
  sim->Load(0, image);
  // One bit at 0x123 makes a single 32-byte page differ, 0x120 to 0x13F, hence one page written,
  // starting at 0x120.
  sim->Memory()[0x123] ^= 1;
  const TWriteOutcome flashed = FlashImage(chip, image, NoChipJob());
  EXPECT_FALSE(flashed.failure.Failed()) << flashed.failure.detail;
  EXPECT_EQ(1u, flashed.written.pages);
  EXPECT_EQ(0x120u, flashed.written.first);
  EXPECT_EQ(image, sim->Memory());
  EXPECT_FALSE(VerifyChip(chip, image, NoChipJob()).failure.Failed());

  const TWriteOutcome again = FlashImage(chip, image, NoChipJob());
  EXPECT_FALSE(again.Changed()) << "nothing differs, nothing written";
}

TEST_F(TChipTasks, AWriteProtectedChipIsAMismatchThatLeftTheChipUnchanged) {
  // No page of the pattern is all 0xFF, so against a blank chip every page has to be written: 4096
  // / 32 = 128.
  sim->Fill(0xFF);
  sim->SetWriteProtect(true);
  const TWriteOutcome flashed = FlashImage(chip, image, NoChipJob());
  EXPECT_EQ(TFailureKind::VerifyMismatch, flashed.failure.kind);
  EXPECT_EQ(TChipState::Unchanged, flashed.failure.chip) << "every page acknowledged, none kept";
  EXPECT_EQ(128u, flashed.written.pages) << "a 24C32 takes 32-byte pages";
  EXPECT_EQ((std::vector<THint>{THint::WriteProtect, THint::ChooseCapacity}), flashed.failure.hints);
  EXPECT_EQ("/dev/i2c-0", flashed.failure.devicePath);
  EXPECT_EQ(0x50, flashed.failure.address);
}

TEST_F(TChipTasks, AStopMidFlashSaysTheRangeWritten) {
  sim->Fill(0xFF);
  struct TStopAfterThreePages : TChipJob {
    // The stop is raised at 96 bytes written, three pages of 32, and takes effect when
    // StopRequested is next asked. The last byte written is then 95, 0x5F.
    void Progress(TChipPhase phase, uint32_t done, uint32_t) override { stop = phase == TChipPhase::Writing && done >= 96; }
    bool StopRequested() override { return stop; }
    bool stop = false;
  } job;
  const TWriteOutcome flashed = FlashImage(chip, image, job);
  EXPECT_EQ(TFailureKind::Cancelled, flashed.failure.kind);
  EXPECT_EQ(TChipState::Changed, flashed.failure.chip);
  EXPECT_EQ(3u, flashed.failure.written.pages);
  EXPECT_EQ(0x5Fu, flashed.failure.written.last);
}

TEST_F(TChipTasks, VerifyFindsTheFirstDifferenceGoingForward) {
  sim->Load(0, image);
  sim->Memory()[0x800] ^= 0xFF;
  // The pattern holds 0xE3 here (32 * 7 + 3 = 227), so 0 is a real difference. The higher address
  // was damaged first, so the lower one must be found by address and not by age.
  sim->Memory()[0x20] = 0;
  const TVerifyOutcome verified = VerifyChip(chip, image, NoChipJob());
  EXPECT_EQ(TFailureKind::VerifyMismatch, verified.failure.kind);
  EXPECT_EQ(2u, verified.difference.count);
  EXPECT_EQ(0x20u, verified.difference.first);
  EXPECT_EQ(image[0x20], verified.difference.expected);
  EXPECT_EQ(0, verified.difference.found);
}

TEST_F(TChipTasks, AMissingDeviceCarriesItsPathTheOsErrorAndTheHint) {
  struct TCase {
    const char* path;
    THint hint;
  } cases[] = {{"/dev/i2c-1", THint::EnableBus}, {"/dev/i2c-7", THint::ChooseDevice}};
  // Both paths fail with ENOENT; just the path decides whether the first hint is to enable the bus
  // or to choose another device.
  for (const TCase& c : cases) {
    TChipAccess elsewhere(TChipPlace{c.path, 0x50}, sim, sim->Clock());
    const TReadOutcome read = ReadChip(elsewhere, NoChipJob());
    EXPECT_EQ(TFailureKind::DeviceUnavailable, read.failure.kind) << c.path;
    EXPECT_EQ(c.path, read.failure.devicePath);
    EXPECT_EQ(ENOENT, read.failure.osError) << c.path;
    EXPECT_EQ((std::vector<THint>{c.hint, THint::CheckConnection}), read.failure.hints) << c.path;
    EXPECT_TRUE(read.image.empty());
  }
}
