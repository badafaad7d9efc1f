// The station view: a run board after board on the simulated jig, its verdict
// large enough to read from across the bench, Space for the next board on a jig
// without presence detection, Escape to stop after the board in progress.
#include <gtest/gtest.h>

#include <chrono>

#include "chip_clock.h"
#include "station_window.h"
#include "temp_dir.h"
#include "window_commands_fixture.h"

namespace {
// Runs the station view against the simulated chip. OpenStation queues the settings, the log file
// and the confirmation, opens the view and returns once the run waits for a board or a scan. Tests
// then press keys or fill the scanner box, turn the GTK main loop with RunUntil until State()
// shows the wanted phase or hint, and read the labels. RunUntil stops as soon as its condition
// holds, so RunPendingEvents often follows to let the widgets catch up. The chip is shared with
// the run, so it is changed while the run waits for a key or is held at w.gate.
class WindowStation : public WindowCommands {
 protected:
  explicit WindowStation(std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32)) : WindowCommands(std::move(chip)) {
    // Puts a valid image in the buffer before the view opens, so that the station has something to
    // program.
    InitAndValidate("ACME", "Board", "1", "1");
  }

  // Opens the station view for a jig whose boards Space starts, unless the
  // settings say otherwise.
  TStationWindow& OpenStation(TProductionSettings production = Spaced()) {
    // Remember opens and answers a dialog of its own, so it comes before the answers for the
    // station command are queued.
    Remember(production);
    w.dialogs->AnswerLogFile(log);
    w.dialogs->AnswerMessage(TMsgButton::Yes);
    Choose("miStation");
    TStationWindow* station = Station();
    // Throws because the function returns a reference: a gtest ASSERT can only be used where the
    // function returns void.
    if (station == nullptr) throw std::runtime_error("no station view");
    // Space taken, or the jig or the scanner awaited.
    EXPECT_TRUE(RunUntil([&] {
      // rfind from position 0 can match only at the very start, so these are prefix tests and the
      // rest of the hint may vary.
      const std::string hint = station->State().Hint();
      return station->State().TakesNextBoard() || hint.rfind("Put the next board", 0) == 0 ||
             hint.rfind("Scan", 0) == 0;
    })) << "the run does not wait for a board";
    return *station;
  }
  static TProductionSettings Spaced() {
    TProductionSettings production;
    production.waitForBoard = false;
    return production;
  }
  // Goes through the production dialog as a user would. The settings outlast it, so a command
  // chosen later, such as miProgramNext, works under them too.
  void Remember(const TProductionSettings& production) {
    w.dialogs->AnswerProductionSettings(production);
    Choose("miProduction");
  }
  // Changes the board on the jig while the run's probe waits at the gate.
  void OnTheJig(const std::function<void(TSim24Cxx&)>& change) {
    // The change falls between WaitUntilHeld and Release, while the run is stopped at the gate, so
    // the run sees the board either wholly before or wholly after it.
    w.gate->HoldAt(0);
    w.gate->WaitUntilHeld();
    change(*w.chip);
    w.gate->Release();
  }
  // Looks the view up by type among the open windows. Null means that it is not open, which is
  // also how a test sees that it has closed.
  static TStationWindow* Station() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
      if (auto* station = dynamic_cast<TStationWindow*>(window)) return station;
    return nullptr;
  }
  // Returns at once, without handling an event, if the condition already holds. iteration(false)
  // does not block, so the ten-second deadline is checked even when no events arrive; a blocking
  // call could sleep past it.
  static bool RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Glib::MainContext::get_default()->iteration(false);
    }
    return true;
  }
  static void Press(Gtk::Window& window, guint key) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the event's window, so one is taken here; without it the
    // free would release the reference GTK itself holds. The station must be realized, or it has
    // no GDK window yet.
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.send_event = TRUE;
    event->key.keyval = key;
    // Hands the key straight to the window, so the test does not depend on which window has the
    // keyboard focus.
    window.event(event);
    gdk_event_free(event);
    RunPendingEvents();
  }
  static std::string Label(Gtk::Window& station, const char* name) {
    return dynamic_cast<Gtk::Label&>(*FindWidget(station, name)).get_text();
  }
  static bool Styled(Gtk::Window& station, const char* name, const char* style) {
    return FindWidget(station, name)->get_style_context()->has_class(style);
  }
  static size_t BoardRows(Gtk::Window& station) {
    return dynamic_cast<Gtk::ListBox&>(*FindWidget(station, "lbStationBoards")).get_children().size();
  }

  TTempDir folder;
  // Built from folder, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string log = folder / "boards.csv";
};

// A jig that sees its boards come and go: probed in real time, as on the bench.
class WindowStationOnAJig : public WindowStation {
 protected:
  WindowStationOnAJig() : WindowStation(RealTimeChip()) {}
  // Static, because it is called for the base's constructor argument, before any part of the
  // fixture exists.
  static std::shared_ptr<TSim24Cxx> RealTimeChip() {
    auto chip = TSim24Cxx::For(ec32, SystemClock());
    // On the system clock a write cycle would cost real time, so it is set to zero.
    chip->SetWriteCycle(std::chrono::microseconds(0));
    return chip;
  }
};
}  // namespace

TEST_F(WindowStation, SpaceProgramsEachBoardAPassInGreenAFailInRedWithItsReason) {
  TStationWindow& station = OpenStation();
  EXPECT_EQ(Label(station, "lStationWord"), "WAITING");
  EXPECT_FALSE(w.Find<Gtk::Widget>("miLoad").get_sensitive()) << "the chip is the station's";
  // Heights are allocated by a layout pass, so this has to come before they are compared.
  LayOut(station);
  EXPECT_GE(FindWidget(station, "lStationWord")->get_allocated_height(),
            2 * FindWidget(station, "lStationHint")->get_allocated_height())
      << "the verdict is read from across the bench";
  EXPECT_EQ(station.get_focus(), FindWidget(station, "eStationScanner")) << "where a barcode scanner types";

  Press(station, GDK_KEY_space);
  ASSERT_TRUE(RunUntil([&] { return station.State().Phase() == TStationPhase::Pass; }));
  RunPendingEvents();
  EXPECT_EQ(Label(station, "lStationWord"), "PASS");
  EXPECT_TRUE(Styled(station, "lStationWord", "station-pass"));
  EXPECT_EQ(Label(station, "lStationSerial"), "Serial 1");
  EXPECT_EQ(Label(station, "lStationCounts"), "1 passed, 0 failed");
  EXPECT_EQ(w.chip->Memory()[0], 'R') << "the board holds the image";
  EXPECT_EQ(BoardRows(station), 1u);

  // The next board refuses its writes.
  ASSERT_TRUE(RunUntil([&] { return station.State().TakesNextBoard(); }));
  // Makes the one simulated chip stand for a new board: blank, so the last image is gone, and
  // refusing writes. It is done while the run waits for a key.
  w.chip->Fill(0xFF);
  w.chip->SetWriteProtect(true);
  Press(station, GDK_KEY_space);
  ASSERT_TRUE(RunUntil([&] { return station.State().Phase() == TStationPhase::Fail; }));
  RunPendingEvents();
  EXPECT_EQ(Label(station, "lStationWord"), "FAIL");
  EXPECT_TRUE(Styled(station, "lStationWord", "station-fail"));
  // A style context can hold several classes at once, so the old one has to be taken off when the
  // new one is added.
  EXPECT_FALSE(Styled(station, "lStationWord", "station-pass"));
  EXPECT_EQ(Label(station, "lStationSerial"), "Serial 2");
  EXPECT_FALSE(Label(station, "lStationReason").empty());
  EXPECT_EQ(Label(station, "lStationCounts"), "1 passed, 1 failed");
  ASSERT_EQ(BoardRows(station), 2u);
  const auto rows = dynamic_cast<Gtk::ListBox&>(*FindWidget(station, "lbStationBoards")).get_children();
  const auto failedRow = [&](size_t row) {
    // The list box wraps what it is given in a row, so the style class is looked for on the row's
    // child.
    return dynamic_cast<Gtk::Bin&>(*rows[row]).get_child()->get_style_context()->has_class("station-board-fail");
  };
  EXPECT_TRUE(failedRow(0)) << "the failed board, newest first";
  EXPECT_FALSE(failedRow(1));

  // Enter in the scanner box does what Space does.
  ASSERT_TRUE(RunUntil([&] { return station.State().TakesNextBoard(); }));
  w.chip->SetWriteProtect(false);
  // Emits the signal that Enter would. The box is empty, which is enough here because these
  // settings take no scanned serials.
  dynamic_cast<Gtk::Entry&>(*FindWidget(station, "eStationScanner")).activate();
  ASSERT_TRUE(RunUntil([&] { return station.State().Phase() == TStationPhase::Pass; }));
  EXPECT_EQ(station.State().CountsText(), "2 passed, 1 failed");

  // Escape stops the run; once stopped, Escape closes the view and gives the chip back.
  ASSERT_TRUE(RunUntil([&] { return station.State().TakesNextBoard(); }));
  Press(station, GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return station.State().RunEnded(); }));
  RunPendingEvents();
  EXPECT_EQ(Label(station, "lStationHint"), "The station has stopped");
  Press(station, GDK_KEY_Escape);
  // Asks for the window afresh, since the station reference must not be used once the view is
  // gone.
  EXPECT_TRUE(RunUntil([&] { return Station() == nullptr; }));
  EXPECT_TRUE(w.Find<Gtk::Widget>("miLoad").get_sensitive());
}

TEST_F(WindowStation, EscapeWhileABoardIsWrittenLetsItFinishThenStops) {
  TStationWindow& station = OpenStation();
  // Armed before Space, so the board's write is caught at the gate and Escape surely arrives while
  // it is in progress.
  w.gate->HoldAt(0);
  Press(station, GDK_KEY_space);
  w.gate->WaitUntilHeld();
  ASSERT_TRUE(RunUntil([&] { return station.State().Phase() == TStationPhase::Writing; }));
  Press(station, GDK_KEY_Escape);
  EXPECT_EQ(Label(station, "lStationHint"), "Stopping after the board in progress");
  Press(station, GDK_KEY_space);  // no next board now
  w.gate->LetAllThrough();
  ASSERT_TRUE(RunUntil([&] { return station.State().RunEnded(); }));
  // Word() is compared as a C string; EXPECT_EQ would compare the pointers.
  EXPECT_STREQ(station.State().Word(), "PASS") << "the board in progress was finished";
  // One board and not two: the Space pressed after Escape started nothing.
  EXPECT_EQ(station.State().CountsText(), "1 passed, 0 failed");
}

TEST_F(WindowStationOnAJig, EachBoardPutOnTheJigIsProgrammedAndItsVerdictStaysUntilItIsTakenOff) {
  // The jig is empty before the view opens, so the run begins by asking for a board.
  w.chip->SetPresent(false);
  TStationWindow& station = OpenStation(TProductionSettings{});
  EXPECT_EQ(Label(station, "lStationHint"), "Put the next board on the jig");
  Press(station, GDK_KEY_space);
  EXPECT_FALSE(station.State().TakesNextBoard()) << "Space is for a jig without presence detection";
  EXPECT_EQ(station.State().Phase(), TStationPhase::Waiting);

  OnTheJig([](TSim24Cxx& chip) { chip.SetPresent(true); });
  ASSERT_TRUE(RunUntil([&] { return station.State().Hint() == "Take the board off the jig"; }));
  EXPECT_EQ(Label(station, "lStationWord"), "PASS");
  EXPECT_EQ(Label(station, "lStationSerial"), "Serial 1");

  OnTheJig([](TSim24Cxx& chip) { chip.SetPresent(false); });
  ASSERT_TRUE(RunUntil([&] { return station.State().Phase() == TStationPhase::Waiting; }));
  EXPECT_EQ(Label(station, "lStationSerial"), "");

  // All three changes are made in one hold. If the board were present before it was
  // write-protected, the run could program it and pass it.
  OnTheJig([](TSim24Cxx& chip) {
    chip.Fill(0xFF);
    chip.SetWriteProtect(true);
    chip.SetPresent(true);
  });
  ASSERT_TRUE(RunUntil([&] { return station.State().Hint() == "Take the board off the jig"; }));
  EXPECT_EQ(Label(station, "lStationWord"), "FAIL");
  EXPECT_EQ(Label(station, "lStationSerial"), "Serial 2");
  EXPECT_FALSE(Label(station, "lStationReason").empty());
  EXPECT_EQ(Label(station, "lStationCounts"), "1 passed, 1 failed");

  Press(station, GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return station.State().RunEnded(); }));
  EXPECT_STREQ(station.State().Word(), "FAIL") << "the last verdict stays in view";
}

TEST_F(WindowStation, TheScannerBoxGivesEachBoardItsSerial) {
  TProductionSettings scanned = Spaced();
  scanned.serialsScanned = true;
  // With no station open there is nowhere to scan a serial, so Program Next must refuse and point
  // to the view.
  Remember(scanned);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miProgramNext");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "The board was not programmed.");
  EXPECT_NE(Messages()[0].detail.find("View > Station"), std::string::npos) << Messages()[0].detail;

  // The settings are passed again because OpenStation's default would replace them with ones that
  // take no scans.
  TStationWindow& station = OpenStation(scanned);
  EXPECT_EQ(Label(station, "lStationHint"), "Scan the next board's serial: Enter programs the board");
  auto& scanner = dynamic_cast<Gtk::Entry&>(*FindWidget(station, "eStationScanner"));
  scanner.set_text("ACME-0042");
  scanner.activate();
  ASSERT_TRUE(RunUntil([&] { return station.State().Phase() == TStationPhase::Pass; }));
  RunPendingEvents();
  EXPECT_EQ(Label(station, "lStationSerial"), "Serial ACME-0042");
  EXPECT_EQ(scanner.get_text(), "") << "ready for the next label";

  // Space before a scan: the run waits for the board's serial.
  ASSERT_TRUE(RunUntil([&] { return station.State().TakesNextBoard(); }));
  w.chip->Fill(0xFF);
  Press(station, GDK_KEY_space);
  ASSERT_TRUE(RunUntil([&] { return station.State().Hint() == "Scan the board's serial into the scanner box"; }));
  // Another Space is no serial, so the run has to go on waiting for the scan.
  Press(station, GDK_KEY_space);
  // A passed board's serial is refused, and another is scanned for the board.
  scanner.set_text("ACME-0042");
  scanner.activate();
  // Waits for the reason and not for a phase, because a refused serial leaves the station in
  // WAITING.
  ASSERT_TRUE(RunUntil([&] { return !station.State().Reason().empty(); }));
  RunPendingEvents();
  EXPECT_EQ(Label(station, "lStationWord"), "WAITING");
  EXPECT_NE(Label(station, "lStationReason").find("ACME-0042"), std::string::npos) << Label(station, "lStationReason");
  EXPECT_EQ(Label(station, "lStationHint"), "Scan the board's serial into the scanner box");
  scanner.set_text("ACME-0043");
  scanner.activate();
  // The counts are ACME-0042 and ACME-0043; the refused scan is not counted as a failed board.
  ASSERT_TRUE(RunUntil([&] { return station.State().CountsText() == "2 passed, 0 failed"; }));
  RunPendingEvents();
  EXPECT_EQ(Label(station, "lStationSerial"), "Serial ACME-0043");

  // Escape while the run waits for a serial ends it, nothing written.
  ASSERT_TRUE(RunUntil([&] { return station.State().TakesNextBoard(); }));
  Press(station, GDK_KEY_space);
  ASSERT_TRUE(RunUntil([&] { return station.State().Hint() == "Scan the board's serial into the scanner box"; }));
  Press(station, GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return station.State().RunEnded(); }));
  // Still two passed: the board whose serial never came counts neither as passed nor as failed.
  EXPECT_EQ(station.State().CountsText(), "2 passed, 0 failed");
}
