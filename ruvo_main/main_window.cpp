/*
 * Ties the window's widgets to the parts that do the work. Construction loads the settings, opens
 * the controller with them and hands controller, dialogs and image state to the file and chip
 * commands. After that a menu item runs its handler, a file command works on that shared state,
 * and ShowOutcome draws pages, title, status and boxes from what it returns. The menu's Quit and
 * the closing of the window both go through miQuitClick, which settles unsaved changes or a
 * running job before the event loop is ended.
 */
#include "main_window.h"

#include <iostream>

#include "app_title.h"
#include "board_settings.h"
#include "dump_view.h"
#include "gtk_dialogs.h"
#include "i2c_buses.h"
#include "joined_lines.h"
#include "lose_changes.h"
#include "status_line.h"
#include "text_files.h"
#include "window_builder.h"
#include "window_on_screen.h"
#include "window_tell.h"
#include "window_style.h"

std::unique_ptr<THat_eeprom_ctlr> TWindowSeams::OpenChip(TEpromCapacity capacity, const TChipPlace& place) {
  return std::make_unique<THat_eeprom_ctlr>(capacity, place);
}

std::unique_ptr<TDialogs> TWindowSeams::OpenGtkDialogs(Gtk::Window& owner) {
  return std::make_unique<TGtkDialogs>(owner);
}

std::unique_ptr<TfHatEeprom> TfHatEeprom::Create(TWindowSeams seams, TStartOptions options) {
  // Needs GTK started on a display: without one there is no default screen to ask for its
  // resolution.
  const TLayoutScale scale(Gdk::Screen::get_default()->get_resolution());
  const Glib::RefPtr<Gtk::Builder> builder = WindowUiBuilder(MainWindowUi, scale);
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
      FPages(builder, scale,
             {[this](size_t custom) { bReplaceCustomClick(custom); }, [this](size_t custom) { bRemoveCustomClick(custom); },
              [this] { bAddCustomClick(); }}),
      lStatus(BuiltWidget<Gtk::Label>(builder, "lStatus")),
      FProduction(lStatus),
      pbJob(BuiltWidget<Gtk::ProgressBar>(builder, "pbJob")),
      bCancel(BuiltWidget<Gtk::Button>(builder, "bCancel")),
      FRunner({[this](const TJobProgress& progress) { ShowJobProgress(progress); },
               [this](const std::string& question) { return ConfirmForJob(question); },
               [this](const TWriteTally& planned) { return ConfirmJobWrites(planned); }, [this] { JobFinished(); }}) {
  set_title(FImage.Title());
  ApplyWindowStyle(*this);
  // Design pixels: at 144 dpi, one and a half times 96, the 862 becomes 1293.
  PlaceOnScreen(*this, FScale.Px(862), FScale.Px(233));
  ConnectCommands(builder);
  FDialogs = FSeams.makeDialogs(*this);
  // The order from here matters. The file and chip commands are built on *FCtlr, which is null
  // until FormCreate has made it, and on *FDialogs, set just above. ConnectSettings comes after
  // FormCreate because the menu marks follow the settings loaded there.
  FormCreate();
  FFileCmds = std::make_unique<TFileCommands>(*FCtlr, *FDialogs, FImage);
  FChipCmds = std::make_unique<TChipCommands>(*FCtlr, *FDialogs, FImage);
  ConnectSettings(builder);
}

void TfHatEeprom::FormCreate() {
  std::vector<std::string> warnings;
  // A path from the start options wins. The default is stored back into FOptions, so the path in
  // use outlasts this call.
  if (FOptions.settingsPath.empty()) FOptions.settingsPath = SettingsPath();
  FSettings = LoadSettings(FOptions.settingsPath, warnings);
  for (const std::string& warning : warnings) std::cerr << "zorvane: " << warning << "\n";
  // Once the window is up, not over a window still being built.
  if (!warnings.empty())
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this, detail = JoinedLines(warnings)] {
          // This runs after FormCreate has returned, so the joined text is captured by value.
          // track_obj drops the call if the window is destroyed first.
          Tell(*FDialogs, TMsgKind::Warning, "The settings file was not read as it stands.", detail);
        },
        *this));
  // The options override a copy, so FSettings keeps the remembered place. With 0x50 remembered and
  // 0x51 given at the start, the chip is opened at 0x51 while FSettings still says 0x50.
  TChipPlace place = FSettings.place;
  if (FOptions.devicePath) place.devicePath = *FOptions.devicePath;
  if (FOptions.address) place.address = *FOptions.address;

  FCtlr = FSeams.makeCtlr(FSettings.capacity, place);
  FCtlr->SetLayout(FSettings.layout);
  FCtlr->SetPageSize(FSettings.pageSize);
}

void TfHatEeprom::ConnectCommands(const Glib::RefPtr<Gtk::Builder>& builder) {
  struct TCommand {
    const char* id;
    void (TfHatEeprom::*handler)();
    bool lockedByJob;  // a running chip job makes it insensitive
  };
  // One row for each menu item wired here. Quit and About stay usable during a job, so a running
  // job can still be ended from the menu.
  const TCommand commands[] = {
      {"miOpen", &TfHatEeprom::miOpenClick, true},
      {"miSave", &TfHatEeprom::miSaveClick, true},
      {"miImportSettings", &TfHatEeprom::miImportSettingsClick, true},
      {"miExportSettings", &TfHatEeprom::miExportSettingsClick, true},
      {"miQuit", &TfHatEeprom::miQuitClick, false},
      {"miLoad", &TfHatEeprom::miLoadClick, true},
      {"miFlash", &TfHatEeprom::miFlashClick, true},
      {"miVerify", &TfHatEeprom::miVerifyClick, true},
      {"miBlank", &TfHatEeprom::miBlankClick, true},
      {"miProgramNext", &TfHatEeprom::miProgramNextClick, true},
      {"miStation", &TfHatEeprom::miStationClick, true},
      {"miInitAtoms", &TfHatEeprom::miInitAtomsClick, true},
      {"miValidateAtom", &TfHatEeprom::miValidateAtomClick, true},
      {"miDecodeImage", &TfHatEeprom::miDecodeImageClick, true},
      {"miI2cDevice", &TfHatEeprom::miI2cDeviceClick, true},
      {"miWriteProtectLine", &TfHatEeprom::miWriteProtectLineClick, true},
      {"miProduction", &TfHatEeprom::miProductionClick, true},
      {"miCheckConnection", &TfHatEeprom::miCheckConnectionClick, true},
      {"miCheckPi", &TfHatEeprom::miCheckPiClick, true},
      {"miAbout", &TfHatEeprom::miAboutClick, false},
  };
  for (const TCommand& command : commands) {
    auto& item = BuiltWidget<Gtk::MenuItem>(builder, command.id);
    item.signal_activate().connect(sigc::mem_fun(*this, command.handler));
    // The pointer is kept for locking and unlocking; the widget itself is not owned by this list.
    if (command.lockedByJob) FChipCommands.push_back(&item);
  }
  FPages.NewUuidButton().signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bNewUUIDClick));
  // Not a menu item, so it is outside the table and joins the locked widgets by hand. Cancel,
  // connected next, is left out of them because it is needed while a job runs.
  FChipCommands.push_back(&FPages.NewUuidButton());
  bCancel.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bCancelClick));
}

void TfHatEeprom::miOpenClick() { ShowOutcome(FFileCmds->Open()); }

void TfHatEeprom::miSaveClick() { ShowOutcome(FFileCmds->Save()); }

void TfHatEeprom::miImportSettingsClick() { ShowOutcome(FFileCmds->ImportSettings()); }

void TfHatEeprom::miExportSettingsClick() { ShowOutcome(FFileCmds->ExportSettings()); }

void TfHatEeprom::ShowOutcome(const TCommandOutcome& outcome) {
  // Taken now: a command run while the dump lets events through may replace them.
  const TShownImage shown = Snapshot();
  // None draws nothing, Decoded draws both the buffer and the atoms, and any other value draws the
  // buffer alone.
  if (outcome.pages != TPagesToShow::None) FPages.ShowBuffer(shown);
  if (outcome.pages == TPagesToShow::Decoded) FPages.ShowAtoms(shown);
  set_title(FImage.Title());
  if (!outcome.status.empty()) ShowStatusLine(lStatus, outcome.status);
  // Last, so that the boxes appear over pages, title and status that already show the outcome.
  ShowBoxes(*FDialogs, outcome.boxes);
}

void TfHatEeprom::DumpBytes(TMemo& memo, uint32_t from, uint32_t to) { DumpImage(memo, FCtlr->Buffer(), from, to); }

void TfHatEeprom::miQuitClick() {
  // While a job runs, its own quit question says what is lost.
  if (!FJobState.JobRunning()) {
    // Dialogs let events through, so a second Quit or a click on the close button can arrive while
    // the question is up. It is dropped here instead of opening a second question.
    if (FAskingToLose) return;  // the question on screen is answered first
    FAskingToLose = true;
    const bool lose = MayLoseChanges(*FDialogs, FImage.Changed(), TChangeLoser::Quit);
    // Cleared before the answer is acted on, so that after Cancel the next Quit asks again.
    FAskingToLose = false;
    if (!lose) return;
  }
  // Asked in both cases. False means the program may not end now, and the window stays.
  if (!MayQuit()) return;
  // The event loop ends once the running handlers, a dump among them, have returned;
  // only then is the window, and with it the controller, destroyed.
  if (const auto application = get_application()) application->quit();
}

bool TfHatEeprom::on_delete_event(GdkEventAny*) {
  miQuitClick();
  // True tells GTK the event is handled. Otherwise its default handler would destroy the window at
  // once, even when the user had just chosen Cancel.
  return true;
}

