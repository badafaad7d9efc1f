#include "tf_hat_eeprom.h"

#include <iostream>

#include "app_title.h"
#include "display_text.h"
#include "dump_view.h"
#include "gtk_dialogs.h"
#include "i2c_buses.h"
#include "joined_lines.h"
#include "text_files.h"
#include "window_tell.h"
#include "window_style.h"

std::unique_ptr<THat_eeprom_ctlr> TWindowSeams::OpenChip(TEpromCapacity capacity, const TChipPlace& place) {
  return std::make_unique<THat_eeprom_ctlr>(capacity, place);
}

std::unique_ptr<TDialogs> TWindowSeams::OpenGtkDialogs(Gtk::Window& owner) {
  return std::make_unique<TGtkDialogs>(owner);
}

TfHatEeprom::TfHatEeprom(TWindowSeams seams, TStartOptions options)
    : FSeams(std::move(seams)),
      FOptions(std::move(options)),
      FScale(get_screen()->get_resolution()),
      FRunner({[this](const TJobProgress& progress) { ShowJobProgress(progress); },
               [this](const std::string& question) { return ConfirmForJob(question); }, [this] { JobFinished(); }}) {
  set_title(AppTitle);
  ApplyWindowStyle(*this, "fHatEeprom");
  move(FScale.Px(862), FScale.Px(233));
  set_default_size(FScale.Px(700), FScale.Px(450));
  BuildMenu();
  BuildPages();
  FMenuRow.pack_start(hexMenu, Gtk::PACK_EXPAND_WIDGET);
  FMenuRow.pack_start(lStatus, Gtk::PACK_SHRINK);
  FMenuRow.pack_start(pbJob, Gtk::PACK_SHRINK);
  FMenuRow.pack_start(bCancel, Gtk::PACK_SHRINK);
  FClient.pack_start(FMenuRow, Gtk::PACK_SHRINK);
  FClient.pack_start(pcDatas, Gtk::PACK_EXPAND_WIDGET);
  add(FClient);
  show_all_children();
  pbJob.hide();
  bCancel.hide();

  ConnectCommands();

  FDialogs = FSeams.makeDialogs(*this);
  FormCreate();
}

void TfHatEeprom::FormCreate() {
  std::vector<std::string> warnings;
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
  TChipPlace place = FSettings.place;
  if (FOptions.devicePath) place.devicePath = *FOptions.devicePath;
  if (FOptions.address) place.address = *FOptions.address;

  FCtlr = FSeams.makeCtlr(FSettings.capacity, place);
  FCtlr->SetLayout(FSettings.layout);
  // The check marks follow what was remembered; their handlers then find nothing to change.
  const std::pair<Gtk::RadioMenuItem*, TEpromCapacity> capacities[] = {
      {&miC16, ec16}, {&miC32, ec32}, {&miC64, ec64}, {&miC128, ec128}, {&miC256, ec256}};
  for (const auto& [item, capacity] : capacities)
    if (capacity == FSettings.capacity) item->set_active(true);
  const std::pair<Gtk::RadioMenuItem*, TImageLayout> layouts[] = {
      {&miLayoutClassic, ilClassic}, {&miLayoutHat, ilHat}, {&miLayoutHatPlus, ilHatPlus}};
  for (const auto& [item, layout] : layouts)
    if (layout == FSettings.layout) item->set_active(true);

  pcDatas.set_current_page(pcDatas.page_num(tsBuffer));
  for (Gtk::Widget* page : std::initializer_list<Gtk::Widget*>{&tsHeader, &tsVendor, &tsGPIO, &tsCustom, &tsAtoms})
    page->hide();
  for (int pin = 0; pin < GpioPinCount; ++pin) FGPIOEdits[pin] = &eaGPIO[pin];
}

void TfHatEeprom::DumpBytes(TMemo& memo, uint32_t from, uint32_t to) { DumpImage(memo, FCtlr->Buffer(), from, to); }

void TfHatEeprom::ShowText(Gtk::Entry& box, const std::string& bytes) { box.set_text(DisplayText(bytes)); }

void TfHatEeprom::miQuitClick() {
  if (!MayQuit()) return;
  // The event loop ends once the running handlers, a dump among them, have returned;
  // only then is the window, and with it the controller, destroyed.
  if (const auto application = get_application()) application->quit();
}

bool TfHatEeprom::on_delete_event(GdkEventAny*) {
  // A job's question is answered first: the job waits on it.
  if (!FAskingForJob) miQuitClick();
  return true;
}

void TfHatEeprom::miCapacityClick(TEpromCapacity capacity) {
  if (capacity == FCtlr->Capacity()) return;
  FCtlr->SetCapacity(capacity);
  FSettings.capacity = capacity;
  SaveSettings();
}

void TfHatEeprom::miLayoutClick(TImageLayout layout) {
  if (layout == FCtlr->Layout()) return;
  FCtlr->SetLayout(layout);
  FSettings.layout = layout;
  SaveSettings();
}

void TfHatEeprom::miI2cDeviceClick() {
  const std::optional<TChipPlace> place = FDialogs->ChooseChipPlace(FCtlr->Place(), I2cDeviceNodes());
  if (!place) return;
  FCtlr->SetPlace(*place);
  FSettings.place = *place;
  SaveSettings();
}

void TfHatEeprom::miAboutClick() { FDialogs->ShowAbout(); }

void TfHatEeprom::SaveSettings() {
  try {
    ::SaveSettings(FOptions.settingsPath, FSettings);
  } catch (const TFileError& error) {
    std::cerr << "zorvane: the settings are not remembered: " << error.what() << "\n";
  }
}
