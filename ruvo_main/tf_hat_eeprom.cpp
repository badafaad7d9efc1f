/*
 * Sets up the main window and carries out its settings commands, its connection check and its
 * quitting. Start-up loads the saved settings, lays the command-line choices over them for this
 * run, creates the controller from the result, and then marks the menus to match. A settings
 * command takes a choice from a menu or dialog, drops it when it is cancelled or refused, and
 * otherwise passes it to the controller or keeps it in FSettings, then saves. The controller and
 * FSettings are thus changed together, except that command-line overrides reach the controller
 * alone.
 */
#include "tf_hat_eeprom.h"

#include <unistd.h>

#include <iostream>

#include "app_title.h"
#include "board_settings.h"
#include "connection_check.h"
#include "dump_view.h"
#include "gtk_dialogs.h"
#include "i2c_bus_choice.h"
#include "i2c_buses.h"
#include "joined_lines.h"
#include "option_names.h"
#include "text_files.h"
#include "window_builder.h"
#include "window_failure_text.h"
#include "window_on_screen.h"
#include "window_tell.h"
#include "window_style.h"

// Default of the makeCtlr seam. FormCreate calls the seam once; later changes of capacity or place
// go through the controller's setters, so the same controller serves for the window's whole life.
std::unique_ptr<THat_eeprom_ctlr> TWindowSeams::OpenChip(TEpromCapacity capacity, const TChipPlace& place) {
  return std::make_unique<THat_eeprom_ctlr>(capacity, place);
}

std::unique_ptr<TDialogs> TWindowSeams::OpenGtkDialogs(Gtk::Window& owner) {
  return std::make_unique<TGtkDialogs>(owner);
}

// The scale comes from the default screen's resolution, so a display must be open before this is
// called. One scale serves both the builder's layout and the window's own sizes.
std::unique_ptr<TfHatEeprom> TfHatEeprom::Create(TWindowSeams seams, TStartOptions options) {
  const TLayoutScale scale(Gdk::Screen::get_default()->get_resolution());
  const Glib::RefPtr<Gtk::Builder> builder = MainWindowBuilder(scale);
  // A toplevel window from a builder is its caller's to delete.
  return std::unique_ptr<TfHatEeprom>(
      &BuiltDerivedWidget<TfHatEeprom>(builder, MainWindowId, scale, std::move(seams), std::move(options)));
}

TfHatEeprom::TfHatEeprom(BaseObjectType* window, const Glib::RefPtr<Gtk::Builder>& builder, const TLayoutScale& scale,
                         TWindowSeams seams, TStartOptions options)
    : Gtk::ApplicationWindow(window),
      FSeams(std::move(seams)),
      FOptions(std::move(options)),
      FScale(scale),
      FPages(builder, scale),
      FProduction(BuiltWidget<Gtk::Label>(builder, "lStatus")),
      pbJob(BuiltWidget<Gtk::ProgressBar>(builder, "pbJob")),
      bCancel(BuiltWidget<Gtk::Button>(builder, "bCancel")),
      FRunner({[this](const TJobProgress& progress) { ShowJobProgress(progress); },
               [this](const std::string& question) { return ConfirmForJob(question); }, [this] { JobFinished(); }}) {
  // The order below matters: FormCreate fills FSettings and creates FCtlr, and ConnectSettings
  // reads FSettings for its marks. ConnectCommands may come earlier because it only connects
  // handlers, which use the controller when a command is chosen.
  set_title(AppTitle);
  ApplyWindowStyle(*this);
  PlaceOnScreen(*this, FScale.Px(862), FScale.Px(233));
  ConnectCommands(builder);
  FDialogs = FSeams.makeDialogs(*this);
  FormCreate();
  ConnectSettings(builder);
}

// Loads the settings and creates the controller from them. Warnings go to stderr at once and to a
// box when the main loop is idle; track_obj drops that idle call if the window is destroyed first.
void TfHatEeprom::FormCreate() {
  std::vector<std::string> warnings;
  // A settings path given at start is kept; the usual one is filled in only when none was given.
  // SaveSettings later writes to the same path.
  if (FOptions.settingsPath.empty()) FOptions.settingsPath = SettingsPath();
  FSettings = LoadSettings(FOptions.settingsPath, warnings);
  for (const std::string& warning : warnings) std::cerr << "zorvane: " << warning << "\n";
  // Once the window is up, not over a window still being built.
  if (!warnings.empty())
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this, detail = JoinedLines(warnings)] {
          Tell(*FDialogs, TMsgKind::Warning, "The settings file was not read as it stands.", detail);
        },
        *this));
  // The overrides go into a copy: FSettings.place keeps the remembered device, so saving another
  // setting, such as the page size, does not make a command-line device permanent.
  TChipPlace place = FSettings.place;
  if (FOptions.devicePath) place.devicePath = *FOptions.devicePath;
  if (FOptions.address) place.address = *FOptions.address;

  FCtlr = FSeams.makeCtlr(FSettings.capacity, place);
  FCtlr->SetLayout(FSettings.layout);
  FCtlr->SetPageSize(FSettings.pageSize);
}

// Each table ties a menu item's id in the builder file to the value it stands for. An id here must
// exist there as a radio item, and a new choice needs a row here to be marked and to act.
void TfHatEeprom::ConnectSettings(const Glib::RefPtr<Gtk::Builder>& builder) {
  const std::pair<const char*, TEpromCapacity> capacities[] = {
      {"miC16", ec16},   {"miC32", ec32},   {"miC64", ec64},  {"miC128", ec128},
      {"miC256", ec256}, {"miC512", ec512}, {"miCM01", ec1024}};
  const std::pair<const char*, TPageSize> pageSizes[] = {
      {"miPageAuto", psAutomatic}, {"miPage8", ps8},     {"miPage16", ps16},  {"miPage32", ps32},
      {"miPage64", ps64},          {"miPage128", ps128}, {"miPage256", ps256}};
  const std::pair<const char*, TImageLayout> layouts[] = {
      {"miLayoutClassic", ilClassic}, {"miLayoutHat", ilHat}, {"miLayoutHatPlus", ilHatPlus}};
  // Switches on the item of the remembered value. When no row matches, the builder's own selection
  // stays.
  const auto mark = [&](const auto& choices, auto remembered) {
    for (const auto& [id, value] : choices)
      if (value == remembered) BuiltWidget<Gtk::RadioMenuItem>(builder, id).set_active(true);
  };
  // The item a mark leaves is activated too: only the one switched on counts.
  const auto connect = [&](const auto& choices, auto choose) {
    for (const auto& [id, value] : choices) {
      auto& item = BuiltWidget<Gtk::RadioMenuItem>(builder, id);
      // The value is copied under its own name because a structured binding cannot be captured
      // directly before C++20. The item is captured by reference, so it must live as long as its
      // signal.
      item.signal_activate().connect([this, &item, choose, value = value] {
        if (item.get_active()) (this->*choose)(value);
      });
      // The radio items join the commands that are locked while a chip job runs.
      FChipCommands.push_back(&item);
    }
  };
  // All marks first: the item a mark leaves is activated too, and would choose itself.
  mark(capacities, FSettings.capacity);
  mark(pageSizes, FSettings.pageSize);
  mark(layouts, FSettings.layout);
  connect(capacities, &TfHatEeprom::miCapacityClick);
  connect(pageSizes, &TfHatEeprom::miPageSizeClick);
  connect(layouts, &TfHatEeprom::miLayoutClick);
}

void TfHatEeprom::DumpBytes(TMemo& memo, uint32_t from, uint32_t to) { DumpImage(memo, FCtlr->Buffer(), from, to); }

// Quits only when MayQuit agrees; a refusal leaves the window and any running job as they are.
void TfHatEeprom::miQuitClick() {
  if (!MayQuit()) return;
  // The event loop ends once the running handlers, a dump among them, have returned;
  // only then is the window, and with it the controller, destroyed.
  if (const auto application = get_application()) application->quit();
}

bool TfHatEeprom::on_delete_event(GdkEventAny*) {
  miQuitClick();
  // True tells GTK the event is handled, so the close button never destroys the window itself. It
  // takes the same way out as Quit, with the same question.
  return true;
}

void TfHatEeprom::miCapacityClick(TEpromCapacity capacity) {
  // Choosing the current value again stops here. That also keeps the production run and the last
  // board image, which SaveSettings would drop.
  if (capacity == FCtlr->Capacity()) return;
  FCtlr->SetCapacity(capacity);
  FSettings.capacity = capacity;
  SaveSettings();
}

void TfHatEeprom::miPageSizeClick(TPageSize size) {
  if (size == FCtlr->PageSize()) return;
  FCtlr->SetPageSize(size);
  FSettings.pageSize = size;
  SaveSettings();
}

// Import and Validate read the layout back from the controller, so it has to be set there and not
// only in FSettings.
void TfHatEeprom::miLayoutClick(TImageLayout layout) {
  if (layout == FCtlr->Layout()) return;
  FCtlr->SetLayout(layout);
  FSettings.layout = layout;
  SaveSettings();
}

void TfHatEeprom::miI2cDeviceClick() {
  // The dialog starts from the controller's place, which may hold a command-line override.
  // Accepting it therefore saves that override as the remembered device.
  std::optional<TChipPlace> place = FDialogs->ChooseChipPlace(FCtlr->Place(), I2cBuses(FSeams.root));
  if (!place) return;
  const TBusChoice bus = ChooseI2cBus(place->devicePath, FSeams.root);
  if (!bus.problem.empty()) {
    Tell(*FDialogs, TMsgKind::Error, "The I2C device is not changed.", bus.problem);
    return;
  }
  // The path kept is the one ChooseI2cBus returned, not the text from the dialog, and it is taken
  // only once no problem was reported.
  place->devicePath = bus.devicePath;
  FCtlr->SetPlace(*place);
  FSettings.place = *place;
  SaveSettings();
}

void TfHatEeprom::miWriteProtectLineClick() {
  const std::optional<TWriteProtectSetting> line = FDialogs->ChooseWriteProtectLine(FSettings.writeProtect);
  // Cancelling and choosing the same line both end here, before the check and without a save.
  if (!line || *line == FSettings.writeProtect) return;
  if (const std::string problem = WriteProtectProblem(*line); !problem.empty()) {
    Tell(*FDialogs, TMsgKind::Error, "The write-protect line is not changed.", problem);
    return;
  }
  FSettings.writeProtect = *line;
  SaveSettings();
}

void TfHatEeprom::miProductionClick() {
  const std::optional<TProductionSettings> chosen = FDialogs->ChooseProductionSettings(FSettings.production);
  if (!chosen || *chosen == FSettings.production) return;
  // Checked before it is stored: refused settings reach neither FSettings nor the file, and the
  // previous ones stay in force.
  if (const std::string problem = ProductionProblem(*chosen); !problem.empty()) {
    Tell(*FDialogs, TMsgKind::Error, "The production settings are not changed.", problem);
    return;
  }
  FSettings.production = *chosen;
  SaveSettings();
}

// Probes the way to the chip and shows the report whether it passed or not; no setting is changed.
void TfHatEeprom::miCheckConnectionClick() {
  // The probes open the bus themselves: the controller's handle goes first.
  FCtlr->CloseDevice();
  TConnectionRequest request;
  request.root = FSeams.root;
  // The default bus is the HAT's ID bus, which the check may find elsewhere (bus 9).
  if (FCtlr->Place().devicePath != DefaultDevicePath) request.devicePath = FCtlr->Place().devicePath;
  // The address is the controller's, so an address given on the command line is the one checked
  // and named in the message.
  request.address = FCtlr->Place().address;
  request.user = getuid();
  const TCheckReport report = CheckConnection(request, FCtlr->Chip()->Device(), FCtlr->Chip()->Clock());
  Tell(*FDialogs, report.passed ? TMsgKind::Information : TMsgKind::Warning,
       report.passed ? "The chip answered at " + EepromAddressText(request.address) + "."
                     : "The chip did not answer at " + EepromAddressText(request.address) + ". On the way to it:",
       CheckReportText(report, WindowSettingText));
}

void TfHatEeprom::miAboutClick() { FDialogs->ShowAbout(); }

// Called after every accepted change of a setting. The board image and run are dropped before the
// write, so the next board asks again even when the file cannot be written.
void TfHatEeprom::SaveSettings() {
  // The Program next board question names the chip, log and registry: after a
  // change, the next board asks again.
  FLastBoardImage.clear();
  FProductionRun.reset();
  try {
    ::SaveSettings(FOptions.settingsPath, FSettings);
  } catch (const TFailed& failed) {
    // A failed write does not undo the change: it holds for this session and is lost at the next
    // start.
    std::cerr << "zorvane: the settings are not remembered: " << failed.failure.detail << "\n";
  }
}
