#include "tf_hat_eeprom.h"

#include "app_title.h"
#include "display_text.h"
#include "dump_view.h"
#include "gtk_dialogs.h"
#include "window_style.h"

std::unique_ptr<THat_eeprom_ctlr> TWindowSeams::OpenChip(TEpromCapacity capacity) {
  return std::make_unique<THat_eeprom_ctlr>(capacity);
}

std::unique_ptr<TDialogs> TWindowSeams::OpenGtkDialogs(Gtk::Window& owner) {
  return std::make_unique<TGtkDialogs>(owner);
}

TfHatEeprom::TfHatEeprom(TWindowSeams seams)
    : FSeams(std::move(seams)),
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
  FMenuRow.pack_start(pbJob, Gtk::PACK_SHRINK);
  FMenuRow.pack_start(bCancel, Gtk::PACK_SHRINK);
  FClient.pack_start(FMenuRow, Gtk::PACK_SHRINK);
  FClient.pack_start(pcDatas, Gtk::PACK_EXPAND_WIDGET);
  add(FClient);
  show_all_children();
  pbJob.hide();
  bCancel.hide();

  miQuit.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miQuitClick));
  const std::pair<Gtk::RadioMenuItem*, TEpromCapacity> capacities[] = {
      {&miC16, ec16}, {&miC32, ec32}, {&miC64, ec64}, {&miC128, ec128}, {&miC256, ec256}};
  for (const auto& [item, capacity] : capacities) {
    item->signal_activate().connect([this, capacity = capacity] { miCapacityClick(capacity); });
  }

  ConnectCommands();

  FDialogs = FSeams.makeDialogs(*this);
  FormCreate();
}

void TfHatEeprom::FormCreate() {
  FCtlr = FSeams.makeCtlr(ec32);
  pcDatas.set_current_page(pcDatas.page_num(tsBuffer));
  for (Gtk::Widget* page : {static_cast<Gtk::Widget*>(&tsHeader), static_cast<Gtk::Widget*>(&tsVendor),
                            static_cast<Gtk::Widget*>(&tsGPIO), static_cast<Gtk::Widget*>(&tsCustom)}) {
    page->hide();
  }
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

void TfHatEeprom::miCapacityClick(TEpromCapacity capacity) { FCtlr->SetCapacity(capacity); }

bool TfHatEeprom::on_delete_event(GdkEventAny*) {
  // A job's question is answered first: the job waits on it.
  if (!FAskingForJob) miQuitClick();
  return true;
}
