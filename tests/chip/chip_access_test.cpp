// Transfers on the wire, checked on the simulated chip's log.
#include <gtest/gtest.h>

#include "chip_rig.h"
#include "recording_job.h"

namespace {
using TKind = TSim24Cxx::TKind;
}  // namespace

TEST(ChipAccess, ReadsTheChipIn1KiBPiecesEachAfterItsAddressWithProgress) {
  TChipRig rig(ec256);
  rig.chip->Load(0, Counting(32768));
  TRecordingJob job;

  rig.ctlr.ReadEeprom(job);

  EXPECT_EQ("", rig.ctlr.LastError());
  EXPECT_EQ(Counting(32768), *rig.ctlr.Buffer());
  const auto& log = rig.chip->Log();
  // One probe, then an address write and a data read for each of the 32 pieces (32768 / 1024).
  // Piece i therefore has its write at log index 1 + 2i and its read at 2 + 2i.
  ASSERT_EQ(1 + 2u * 32, log.size());
  EXPECT_EQ(0x54, log[0].chipAddress) << "the probe for a 24C16 comes first";
  for (size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(TKind::Write, log[1 + 2 * i].kind);
    EXPECT_EQ(i * 1024, log[1 + 2 * i].address);
    EXPECT_EQ(2u, log[1 + 2 * i].length);
    EXPECT_EQ(TKind::Read, log[2 + 2 * i].kind);
    EXPECT_EQ(1024u, log[2 + 2 * i].length);
  }
  ASSERT_EQ(32u, job.steps.size());
  EXPECT_EQ(1024u, job.steps.front().done);
  EXPECT_EQ(32768u, job.steps.back().done);
  EXPECT_EQ(32768u, job.steps.back().total);
  EXPECT_EQ(TChipPhase::Reading, job.steps.back().phase);
}

TEST(ChipAccess, ShortReadsAreCompletedFromTheNextAddress) {
  TChipRig rig;
  rig.chip->Load(0, Counting(4096));
  rig.chip->SetReadLimit(100);
  rig.ctlr.ReadEeprom();

  EXPECT_EQ(Counting(4096), *rig.ctlr.Buffer());
  const auto writes = rig.chip->Writes();
  // Each continuation sends its own address first, so a piece of 1,024 bytes costs eleven address
  // writes (10 x 100 + 24). writes[10] starts the last 24 bytes at 1000 and writes[11] opens the
  // second piece at 1024.
  ASSERT_EQ(4u * 11, writes.size()) << "ten of 100 bytes and one of 24 a piece";
  EXPECT_EQ((std::vector<uint32_t>{0, 100, 1000, 1024}),
            (std::vector<uint32_t>{writes[0].address, writes[1].address, writes[10].address, writes[11].address}));
}

TEST(ChipAccess, A24C16IsReadAcrossItsBlocksAndNeverWrittenByARead) {
  // Its address counter runs through all eight blocks: a piece needs only its first block's chip address.
  TChipRig rig(ec16);
  rig.chip->Load(0, Counting(2048));

  rig.ctlr.ReadEeprom();

  EXPECT_EQ("", rig.ctlr.LastError());
  EXPECT_EQ(Counting(2048), *rig.ctlr.Buffer());
  EXPECT_EQ(Counting(2048), rig.chip->Memory());
  const auto writes = rig.chip->Writes();
  ASSERT_EQ(2u, writes.size());
  for (size_t piece = 0; piece < 2; ++piece) {
    // Address bits 8 to 10 go into the chip address: the second piece starts at 0x0400, whose bits
    // 8 to 10 are 4, hence 0x54.
    EXPECT_EQ(0x50 + 4 * static_cast<int>(piece), writes[piece].chipAddress);
    EXPECT_EQ(1u, writes[piece].length) << "one word-address byte";
    EXPECT_TRUE(writes[piece].data.empty());
  }
}

TEST(ChipAccess, A24C16TakesASecondAddressByteAsData) {
  // What a two-byte address does to the part: why the 24C16 needs its own addressing.
  auto chip = TSim24Cxx::For(ec16);
  const int fd = chip->Open(DefaultDevicePath);
  chip->BindAddress(fd, 0x50);
  const uint8_t twoByteAddress[] = {0x00, 0x00};
  // Both bytes are acknowledged, so the result alone does not show that one of them was stored.
  EXPECT_EQ(2, chip->Write(fd, twoByteAddress, 2));
  EXPECT_EQ(0x00, chip->Memory()[0]) << "byte 0 overwritten with the second address byte";
  EXPECT_EQ(0xFF, chip->Memory()[1]);
}

TEST(ChipAccess, A24C16SetAsALargerPartIsFoundBeforeAnyAddressIsWritten) {
  // A 24C16 is there while the controller is set to a 24C32. The one-byte probe read at 0x54 tells
  // them apart: a 24C16 answers there, a 24C32 at 0x50 does not.
  TChipRig rig(ec16, ec32);
  rig.chip->Load(0, Counting(2048));
  const std::string found = "This looks like a 24C16 (it answers at 0x54\u20130x57); choose 24C16.";
  const std::string question = found +
                               " Go on as a 24C32 anyway? A 24C16 takes a two-byte address's second byte as data, so "
                               "even a read would overwrite its bytes.";

  TRecordingJob no;
  rig.ctlr.ReadEeprom(no);
  rig.ctlr.WriteValue(0x10, 0x42);  // no one to ask: no
  rig.ctlr.FlashEeprom(no);
  EXPECT_EQ(TFailureKind::Declined, rig.ctlr.LastFailureKind());
  EXPECT_EQ(found + " The chip was not changed.", rig.ctlr.LastErrorDetail());
  // The read and the flash each put the question, so a refusal is not remembered; WriteValue had
  // no job to ask through.
  EXPECT_EQ((std::vector<std::string>{question, question}), no.questions);
  EXPECT_TRUE(rig.chip->Writes().empty());
  EXPECT_EQ(Counting(2048), rig.chip->Memory());
  // Only one-byte probe reads reached the chip, since even an address write would have stored a
  // byte.
  for (const auto& transfer : rig.chip->Log()) {
    EXPECT_EQ(TKind::Read, transfer.kind);
    EXPECT_EQ(1u, transfer.length);
  }

  // Forced: asked once until the place or the capacity changes. Each forced read
  // writes a byte, and its write cycle is let pass before the next probe.
  TRecordingJob yes;
  yes.AnswerYes(true);
  const auto read = [&] {
    rig.ctlr.ReadEeprom(yes);
    rig.chip->Advance(10);
  };
  read();
  EXPECT_FALSE(rig.chip->Writes().empty()) << "forced, the two-byte address went out";
  read();
  EXPECT_EQ(1u, yes.questions.size());
  // This is the place already in use, and setting it is still enough to have the question put
  // again.
  rig.ctlr.SetPlace(TChipPlace{});
  read();
  rig.ctlr.SetCapacity(ec64);
  read();
  EXPECT_EQ(3u, yes.questions.size());
}

TEST(ChipAccess, A24C16IsFlashedAndVerifiedInItsBlocks) {
  TChipRig rig(ec16);
  std::vector<uint8_t> image(2048, 0xFF);
  // With 16-byte pages 0x0105 falls in the page at 0x0100 and 0x07FF in the one at 0x07F0. The
  // four pages lie in blocks 0, 1, 3 and 7, which gives chip addresses 0x50, 0x51, 0x53 and 0x57.
  for (uint32_t a : {0x0000u, 0x0105u, 0x03F0u, 0x07FFu}) image[a] = 0x42;
  rig.GiveImage(image);

  rig.ctlr.FlashEeprom();

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, rig.chip->Memory());
  EXPECT_EQ((std::vector<uint32_t>{0x0000, 0x0100, 0x03F0, 0x07F0}), rig.PagesWritten());
  std::vector<int> chipAddresses;
  for (const auto& write : rig.chip->Writes())
    if (!write.data.empty()) chipAddresses.push_back(write.chipAddress);
  EXPECT_EQ((std::vector<int>{0x50, 0x51, 0x53, 0x57}), chipAddresses);
}

TEST(ChipAccess, ABlockAddressedPartWhereItsBlockBitsAreNotFreeIsRefusedBeforeAnyTransfer) {
  const struct {
    TEpromCapacity part;
    int address;
    const char* detail;
  } cases[] = {
      {ec16, 0x54,
       "A 24C16 answers at all eight addresses 0x50 to 0x57 (they carry its address bits 8 to 10), so it cannot be "
       "reached at 0x54 on /dev/i2c-0. Choose address 0x50."},
      {ec1024, 0x51,
       "A 24CM01 answers at an even address and the next (the second carries its address bit 16), so it cannot be "
       "reached at 0x51 on /dev/i2c-0. Choose address 0x50, 0x52, 0x54 or 0x56."},
  };
  for (const auto& c : cases) {
    auto chip = TSim24Cxx::For(c.part);
    THat_eeprom_ctlr ctlr(c.part, TChipPlace{DefaultDevicePath, c.address}, chip, chip->Clock());
    ctlr.ReadEeprom();
    EXPECT_EQ(TFailureKind::DeviceUnavailable, ctlr.LastFailureKind());
    EXPECT_EQ(c.detail, ctlr.LastErrorDetail());
    // The check needs only the part and the address, so it comes before the device is opened.
    EXPECT_EQ(0, chip->Opens());
  }
}

TEST(ChipAccess, TheChipIsReachedAtItsPlace) {
  auto chip = TSim24Cxx::For(ec32);
  chip->SetPlace({"/dev/i2c-1", 0x57});
  chip->Load(0, Counting(4096));
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{"/dev/i2c-1", 0x57}, chip, chip->Clock());
  ctlr.ReadEeprom();
  ctlr.WriteValue(0x0123, 0xAB);
  EXPECT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
  EXPECT_EQ(0xAB, chip->Memory()[0x0123]);
  // The read and the write share one open device: the probe is not repeated and the address stays
  // bound between them.
  EXPECT_EQ(2, chip->Binds()) << "0x54 for the 24C16 probe, then the chip's address once";
}

TEST(ChipAccess, UnalignedWriteIsSplitAtPageBoundaries) {
  TChipRig rig;
  const TEpromBuffer image = Counting(4096);

  rig.ctlr.WriteArray(0x001E, 0x0024, image);

  const auto writes = rig.chip->Writes();
  ASSERT_EQ(3u, writes.size());
  const uint32_t addresses[] = {0x001E, 0x0020, 0x0040};
  // Each length includes the two word-address bytes. The 36 bytes from 0x1E to 0x41 split into 2 +
  // 32 + 2; a 24C32 wraps inside its 32-byte page, so an unsplit write would overwrite the page's
  // start.
  const size_t lengths[] = {4, 34, 4};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(addresses[i], writes[i].address);
    EXPECT_EQ(lengths[i], writes[i].length);
  }
  for (uint32_t a = 0x1E; a < 0x42; ++a) EXPECT_EQ(image[a], rig.chip->Memory()[a]) << a;
  EXPECT_EQ(0xFF, rig.chip->Memory()[0x1D]);
  EXPECT_EQ(0xFF, rig.chip->Memory()[0x42]);
}

TEST(ChipAccess, SingleBytesRoundTrip) {
  for (TEpromCapacity part : {ec16, ec32}) {
    TChipRig rig(part);
    // 0x0123 goes to a 24C16 as chip address 0x51 with word byte 0x23, and to a 24C32 as 0x50 with
    // 0x01, 0x23.
    rig.ctlr.WriteValue(0x0123, 0xAB);
    EXPECT_EQ(0xAB, rig.ctlr.ReadValue(0x0123));
    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    EXPECT_EQ(0xAB, rig.chip->Memory()[0x0123]);
    EXPECT_EQ(1u, rig.PagesWritten().size());
  }
}

TEST(ChipAccess, DestructionClosesTheDevice) {
  TChipRig rig;
  {
    // The rig's own controller has run no operation, so the open device belongs to this one, and
    // its end must close it.
    THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, rig.chip, rig.chip->Clock());
    ctlr.ReadEeprom();
    EXPECT_TRUE(rig.chip->IsOpen());
  }
  EXPECT_FALSE(rig.chip->IsOpen());
}

TEST(ChipAccess, ADeviceThatAppearsLaterIsOpenedByTheNextOperation) {
  TChipRig rig;
  rig.chip->Load(0, Counting(4096));
  rig.chip->SetOpenError(ENOENT);
  rig.ctlr.Init();
  EXPECT_EQ("Error read array", rig.ctlr.LastError());

  // The same controller is kept: a failed open leaves nothing behind that stops the next operation
  // from opening.
  rig.chip->SetOpenError(0);
  rig.ctlr.ReadEeprom();

  EXPECT_EQ("", rig.ctlr.LastError());
  EXPECT_EQ(Counting(4096), *rig.ctlr.Buffer());
}

TEST(ChipAccess, WriteArrayRefusesARangeBeyondTheImage) {
  TChipRig rig;
  // 0x0FF8 + 16 is 0x1008, eight bytes past the 4,096 of the image. The range is checked first, so
  // not even the probe goes out.
  rig.ctlr.WriteArray(0x0FF8, 16, *rig.ctlr.Buffer());
  EXPECT_EQ("Error write array", rig.ctlr.LastError());
  EXPECT_TRUE(rig.chip->Log().empty());
}
