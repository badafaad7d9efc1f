// Dumps into a real memo: the rows, superseding, and which image array a running dump reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "dump_line.h"
#include "dump_view.h"
#include "hex_text.h"
#include "window_harness.h"

namespace {
// With no time to wait between event handlings, a dump handles events after each row. The cases
// below count on that to step in at a known row.
constexpr std::chrono::milliseconds EveryRow{0};

std::vector<uint8_t> Pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  // The i >> 8 term adds one per 256 bytes, so equal offsets in neighbouring blocks hold different
  // values: byte 0 is 0x00 and byte 256 is 0x01.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return bytes;
}

// The rows a finished dump should show, built with DumpLine from the array given. Comparing a memo
// with them tests which rows arrive and from which array, not the layout of a line.
std::vector<std::string> Rows(const TEpromBuffer& image, uint32_t from, uint32_t to) {
  std::vector<std::string> rows;
  const TDumpRows range = DumpRows(from, to);
  // The counter is wider than an address and signed, so the step of 16 cannot wrap round at the
  // top of the 32-bit range.
  for (int64_t row = range.first; row <= range.stop; row += 16) {
    rows.push_back(DumpLine(image, static_cast<uint32_t>(row), range.from, range.last));
  }
  return rows;
}

// Runs action once, at the first event handling after now.
void AtNextEvents(std::function<void()> action) {
  // The high priority puts the action ahead of redraws and ordinary idle work. It needs a running
  // dump to handle events, so it must be queued before DumpImage is called.
  Glib::signal_idle().connect_once(std::move(action), Glib::PRIORITY_HIGH);
}

std::shared_ptr<TSim24Cxx> PatternChip(TEpromCapacity capacity) {
  auto chip = TSim24Cxx::For(capacity);
  chip->Load(0, Pattern(CapacityBytes[capacity]));
  return chip;
}

TEST(DumpView, WholeImageGivesOneLinePerRowAndNoLineFeedAfterTheLast) {
  TWindowUnderTest w(PatternChip(ec32));
  auto& mDump = w.Find<TMemo>("mDump");
  w.window->DumpBytes(mDump, 0, 4095);
  const std::vector<std::string> lines = MemoLines(mDump);
  // 4096 bytes at 16 to a row are 256 rows, the last of them starting at 0x0FF0.
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines.front().substr(0, 4), "0000");
  EXPECT_EQ(lines.back().substr(0, 4), "0FF0");
  EXPECT_EQ(lines, Rows(*w.ctlr->Buffer(), 0, 4095));
  EXPECT_NE(mDump.get_buffer()->get_text().raw().back(), '\n');
}

TEST(DumpView, EmptyRangeOnARowBoundaryLeavesTheMemoEmpty) {
  TWindowUnderTest w;
  auto& mDump = w.Find<TMemo>("mDump");
  // The end lies one below the start, which is a range of no bytes. Starting on a row boundary, it
  // must not give a row with an address and no data.
  w.window->DumpBytes(mDump, 0x40, 0x3F);
  EXPECT_EQ(mDump.get_buffer()->get_text(), "");
}

TEST(DumpView, EventsRunWhileRowsGoIn) {
  TWindowUnderTest w(PatternChip(ec32));
  auto& mDump = w.Find<TMemo>("mDump");
  size_t linesSeen = 0;
  AtNextEvents([&] { linesSeen = MemoLines(mDump).size(); });
  DumpImage(mDump, w.ctlr->Buffer(), 0, 4095, EveryRow);
  // The action runs after the first row has gone in. A dump that handled no events would leave the
  // count at 0.
  EXPECT_EQ(linesSeen, 1u);
  EXPECT_EQ(MemoLines(mDump).size(), 256u);
}

TEST(DumpView, ANewDumpIntoTheSameMemoSupersedesTheRunningOne) {
  TWindowUnderTest w(PatternChip(ec32));
  // A load builds the Atoms page, whose memo is the other one here.
  w.dialogs->AnswerMessage(TMsgButton::OK);
  w.Find<Gtk::MenuItem>("miLoad").activate();
  // The load runs as a job, and the Atoms page with mAtomData is there to be found once that job
  // has finished.
  FinishJob(*w.window);
  auto& mDump = w.Find<TMemo>("mDump");
  auto& other = w.Find<TMemo>("mAtomData");
  // The dump in between runs into another memo and does not stop the first.
  AtNextEvents([&] {
    // This dump runs to its end inside the first one's event handling. 0x4A to 0x53 touches the
    // rows at 0x40 and 0x50, both in part. The next action is queued after it, so the first dump
    // has to go on for that action to run.
    DumpImage(other, w.ctlr->Buffer(), 0x4A, 0x53, EveryRow);
    AtNextEvents([&] { DumpImage(mDump, w.ctlr->Buffer(), 0x100, 0x12F, EveryRow); });
  });
  DumpImage(mDump, w.ctlr->Buffer(), 0, 4095, EveryRow);
  // The three rows from 0x100 to 0x12F are all that is left. The outer dump resumes after the
  // inner one has returned, and must see that it was superseded and add nothing more.
  EXPECT_EQ(MemoLines(mDump), Rows(*w.ctlr->Buffer(), 0x100, 0x12F));
  EXPECT_EQ(MemoLines(other), Rows(*w.ctlr->Buffer(), 0x4A, 0x53));
}

TEST(DumpView, ANewImageArrayLeavesTheRunningDumpOnItsOwn) {
  TWindowUnderTest w(PatternChip(ec32));
  auto& mDump = w.Find<TMemo>("mDump");
  // A copy of the contents, because the controller's own buffer is replaced while the dump runs.
  const TEpromBuffer before = *w.ctlr->Buffer();
  AtNextEvents([&] {
    w.chip->Fill(0x11);
    w.ctlr->ReadEeprom();
    // The new array has 2048 bytes while the dump still has rows up to 4095 to write. Fetching the
    // controller's buffer afresh for each row would read past its end.
    w.ctlr->SetCapacity(ec16);
  });
  DumpImage(mDump, w.ctlr->Buffer(), 0, 4095, EveryRow);
  // These two checks show that the switch did happen during the dump, without which the last
  // comparison would prove nothing.
  ASSERT_EQ(w.ctlr->Buffer()->size(), 2048u);
  EXPECT_EQ((*w.ctlr->Buffer())[0], 0x11);
  EXPECT_EQ(MemoLines(mDump), Rows(before, 0, 4095));
}

TEST(DumpView, AHexLoadShowsInTheRowsNotYetDumped) {
  TWindowUnderTest w(PatternChip(ec32));
  auto& mDump = w.Find<TMemo>("mDump");
  const TEpromBuffer before = *w.ctlr->Buffer();
  TEpromBuffer loaded = before;
  // One changed byte at each end tells the rows written before the load from those written after
  // it. Unlike a read of the chip, a hex load changes the array that the dump is reading.
  loaded[0x000] = 0xA5;  // first row, dumped before the load
  loaded[0xFFF] = 0x5A;  // last row
  const std::string file = testing::TempDir() + "dump_view_hex_load.hex";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the queued load opens it.
  std::ofstream(file) << HexFileText(loaded);
  AtNextEvents([&] { w.ctlr->LoadHexFile(file); });
  DumpImage(mDump, w.ctlr->Buffer(), 0, 4095, EveryRow);
  // The load happens inside DumpImage, so the file can go as soon as that returns.
  std::remove(file.c_str());
  ASSERT_EQ(w.ctlr->LastError(), "");
  const std::vector<std::string> lines = MemoLines(mDump);
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines.front(), Rows(before, 0, 15)[0]);
  EXPECT_EQ(lines.back(), Rows(loaded, 0xFF0, 0xFFF)[0]);
}
}  // namespace
