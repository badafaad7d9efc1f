/*
 * Shows a production run to the operator and turns keys, clicks and scans into commands for it.
 * The constructor starts the run through FRunner, whose handlers first update FState and then call
 * ShowState, which redraws the window from that state. Input goes the other way: NextBoard and
 * Stop change FState, tell the runner and redraw. Closing the window during a run takes two steps:
 * the stop is asked for first, and FClosed is called once the run has ended.
 */
#include "station_window.h"

#include "window_builder.h"

namespace {
constexpr const char* StationWindowUi = "station_window.ui";

// The verdict's colours, readable from across the bench.
const Glib::RefPtr<Gtk::CssProvider>& VerdictStyle() {
  // Made on first use, then shared by the verdict label and the rows of failed boards.
  static const Glib::RefPtr<Gtk::CssProvider> style = [] {
    auto created = Gtk::CssProvider::create();
    created->load_from_data(
        "label.station-pass { background-color: #2e7d32; color: #ffffff; }\n"
        "label.station-fail { background-color: #c62828; color: #ffffff; }\n"
        "label.station-board-fail { color: #c62828; font-weight: bold; }\n");
    return created;
  }();
  return style;
}
}  // namespace

std::unique_ptr<TStationWindow> TStationWindow::Create(Gtk::Window& owner, std::shared_ptr<TProductionRun> run,
                                                       std::shared_ptr<TChipAccess> chip,
                                                       std::shared_ptr<TScannedSerials> serials,
                                                       std::function<void()> closed) {
  const Glib::RefPtr<Gtk::Builder> builder = ResourceBuilder(StationWindowUi);
  TStationWindow* window = nullptr;
  // The arguments after the pointer are passed on to the constructor, behind the window and the
  // builder.
  builder->get_widget_derived("fStation", window, std::move(run), std::move(chip), std::move(serials),
                              std::move(closed));
  if (window == nullptr) throw std::logic_error("station_window.ui has no station window");
  // A toplevel window from a builder is its caller's to delete.
  std::unique_ptr<TStationWindow> made(window);
  made->set_transient_for(owner);
  made->show();
  return made;
}

// Members are initialised in the order the class declares them, not the order listed here.
// FSerials must be declared before FState and FRunner, which read it, and FState before FRunner,
// which moves run away. The run starts inside this constructor, but its handlers need the main
// loop, so none is called before the constructor returns.
TStationWindow::TStationWindow(BaseObjectType* window, const Glib::RefPtr<Gtk::Builder>& builder,
                               std::shared_ptr<TProductionRun> run, std::shared_ptr<TChipAccess> chip,
                               std::shared_ptr<TScannedSerials> serials, std::function<void()> closed)
    : Gtk::Window(window),
      FWord(BuiltWidget<Gtk::Label>(builder, "lStationWord")),
      FSerial(BuiltWidget<Gtk::Label>(builder, "lStationSerial")),
      FMacs(BuiltWidget<Gtk::Label>(builder, "lStationMacs")),
      FReason(BuiltWidget<Gtk::Label>(builder, "lStationReason")),
      FHint(BuiltWidget<Gtk::Label>(builder, "lStationHint")),
      FCounts(BuiltWidget<Gtk::Label>(builder, "lStationCounts")),
      FBoards(BuiltWidget<Gtk::ListBox>(builder, "lbStationBoards")),
      FScanner(BuiltWidget<Gtk::Entry>(builder, "eStationScanner")),
      FNext(BuiltWidget<Gtk::Button>(builder, "bStationNext")),
      FSerials(std::move(serials)),
      FClosed(std::move(closed)),
      FState(run->Request().waitForBoard, FSerials != nullptr),
      FRunner(std::move(run), std::move(chip), FSerials,
              {[this](bool forPlacement) {
                 FState.Waiting(forPlacement);
                 ShowState();
               },
               [this] {
                 FState.AwaitingScan();
                 ShowState();
               },
               [this](const TFailure& why) {
                 FState.SerialRefused(why);
                 ShowState();
               },
               [this](int64_t number, const TBoardData& board) {
                 FState.Writing(number, board);
                 ShowState();
               },
               [this](int64_t number, const TBoardOutcome& board, const TProductionCounts& counts) {
                 FState.Finished(number, board, counts);
                 ShowState();
               },
               [this](const TRunSummary& summary) {
                 FState.Ended(summary);
                 ShowState();
                 // Completes a close that on_delete_event put off until the run was over.
                 if (FCloseWhenEnded) FClosed();
               }}) {
  FWord.get_style_context()->add_provider(VerdictStyle(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (!FSerials) FScanner.set_placeholder_text("serials are counted; Enter here programs the next board");
  FScanner.signal_activate().connect([this] { ScannerEntered(); });
  FNext.signal_clicked().connect([this] { NextBoard(); });
  BuiltWidget<Gtk::Button>(builder, "bStationStop").signal_clicked().connect([this] { Stop(); });
  // A keyboard-wedge scanner types wherever the focus is: keep it in the box.
  FScanner.grab_focus();
  ShowState();
}

void TStationWindow::NextBoard() {
  // Space, the button and Enter all come through here, so this one test turns away presses while a
  // board is written, after a stop, or on a jig that detects boards itself.
  if (!FState.TakesNextBoard()) return;
  // Closes that gate at once, before the worker has answered. A quick second press would otherwise
  // set the runner's flag again and could start the following board unasked.
  FState.BoardStarted();
  FRunner.NextBoard();
  ShowState();
}

// A keyboard-wedge scanner types the label and presses Enter. A serial scanned
// while a board is written is the next board's.
void TStationWindow::ScannerEntered() {
  const std::string text = FScanner.get_text();
  // Emptied even when the text is not used, so that the next scan does not run on from this one.
  FScanner.set_text("");
  if (FSerials && !text.empty() && !FState.RunEnded()) {
    FSerials->Scan(text);
    FState.Scanned(text);
    ShowState();
  }
  // Comes after Scan, so the serial is already there when the run asks for it. When the run waits
  // for a press, one Enter both hands over the serial and starts the board. While a board is
  // written the serial is only kept, and the press does nothing.
  NextBoard();
}

void TStationWindow::Stop() {
  // With the run over there is nothing left to stop, so the same key or button now closes the
  // window.
  if (FState.RunEnded()) {
    FClosed();
    return;
  }
  FState.StopAsked();
  FRunner.Stop();
  ShowState();
}

// The window sees a key before the focused widget does. Returning true keeps it from going
// further; other keys are passed on, so a scanner's characters still reach the box.
bool TStationWindow::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    Stop();
    return true;
  }
  // Space anywhere but in a serial being typed, before a focused button could take it.
  if (event->keyval == GDK_KEY_space && (get_focus() != &FScanner || FScanner.get_text().empty())) {
    NextBoard();
    return true;
  }
  return Gtk::Window::on_key_press_event(event);
}

// Returning true keeps GTK from closing the window itself. If the run has already ended, Stop
// calls FClosed right away; otherwise the ended handler does so later.
bool TStationWindow::on_delete_event(GdkEventAny*) {
  FCloseWhenEnded = true;
  Stop();
  return true;
}

void TStationWindow::ShowState() {
  FWord.set_text(FState.Word());
  const Glib::RefPtr<Gtk::StyleContext> style = FWord.get_style_context();
  // Both classes go first, because the phase may have moved from a verdict to one without a
  // colour, such as Writing.
  style->remove_class("station-pass");
  style->remove_class("station-fail");
  if (FState.Phase() == TStationPhase::Pass) style->add_class("station-pass");
  if (FState.Phase() == TStationPhase::Fail) style->add_class("station-fail");
  FSerial.set_text(FState.Serial().empty() ? "" : "Serial " + FState.Serial());
  FMacs.set_text(FState.Macs().empty() ? "" : "MAC " + FState.Macs());
  FReason.set_text(FState.Reason());
  FHint.set_text(FState.Hint());
  FCounts.set_text(FState.CountsText());
  // Uses the same test as NextBoard, so the button is active just when a press would count.
  FNext.set_sensitive(FState.TakesNextBoard());
  // The list is rebuilt from the state on each call; it stays short, as FState keeps at most
  // LastBoardsShown lines.
  for (Gtk::Widget* row : FBoards.get_children()) FBoards.remove(*row);
  for (const TStationBoardLine& line : FState.LastBoards()) {
    // A managed label belongs to the list it is added to and goes away with its row.
    auto* label = Gtk::manage(new Gtk::Label(line.text));
    label->set_halign(Gtk::ALIGN_START);
    // A failed board stands out in the list, in the verdict's red.
    if (!line.passed) {
      // A provider added to one style context does not reach other widgets, so each failed row's
      // label needs its own.
      label->get_style_context()->add_provider(VerdictStyle(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
      label->get_style_context()->add_class("station-board-fail");
    }
    FBoards.append(*label);
  }
  // New rows and labels start hidden in GTK 3 and need to be shown after each rebuild.
  FBoards.show_all();
}
