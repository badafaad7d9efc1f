// What the file and atom commands and the "New UUID" button do: controller calls,
// then the pages redrawn from the controller's state.
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

#include "atom_page_texts.h"
#include "decode_messages.h"
#include "dump_view.h"
#include "joined_lines.h"
#include "rebuild_losses.h"
#include "tf_hat_eeprom.h"
#include "uuid_text.h"
#include "vendor_inputs.h"
#include "window_style.h"
#include "window_tell.h"

namespace {
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

constexpr const char* PendingUuidTip = "Not yet in the image: Validate puts it there.";
}  // namespace

void TfHatEeprom::ConnectCommands() {
  const std::pair<Gtk::MenuItem*, void (TfHatEeprom::*)()> commands[] = {
      {&miOpen, &TfHatEeprom::miOpenClick},
      {&miSave, &TfHatEeprom::miSaveClick},
      {&miQuit, &TfHatEeprom::miQuitClick},
      {&miLoad, &TfHatEeprom::miLoadClick},
      {&miFlash, &TfHatEeprom::miFlashClick},
      {&miBlank, &TfHatEeprom::miBlankClick},
      {&miProgramNext, &TfHatEeprom::miProgramNextClick},
      {&miInitAtoms, &TfHatEeprom::miInitAtomsClick},
      {&miValidateAtom, &TfHatEeprom::miValidateAtomClick},
      {&miDecodeImage, &TfHatEeprom::miDecodeImageClick},
      {&miI2cDevice, &TfHatEeprom::miI2cDeviceClick},
      {&miAbout, &TfHatEeprom::miAboutClick},
  };
  for (const auto& [item, handler] : commands) item->signal_activate().connect(sigc::mem_fun(*this, handler));
  const std::pair<Gtk::RadioMenuItem*, TEpromCapacity> capacities[] = {
      {&miC16, ec16}, {&miC32, ec32}, {&miC64, ec64}, {&miC128, ec128}, {&miC256, ec256}};
  // A radio item that is switched off is activated too: only the one switched on counts.
  for (const auto& [item, capacity] : capacities)
    item->signal_activate().connect([this, item = item, capacity = capacity] {
      if (item->get_active()) miCapacityClick(capacity);
    });
  const std::pair<Gtk::RadioMenuItem*, TImageLayout> layouts[] = {
      {&miLayoutClassic, ilClassic}, {&miLayoutHat, ilHat}, {&miLayoutHatPlus, ilHatPlus}};
  for (const auto& [item, layout] : layouts)
    item->signal_activate().connect([this, item = item, layout = layout] {
      if (item->get_active()) miLayoutClick(layout);
    });
  bNewUUID.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bNewUUIDClick));
  bCancel.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bCancelClick));
  tvAtoms.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &TfHatEeprom::ShowSelectedAtom));
}

bool TfHatEeprom::ReportFailure() {
  if (FCtlr->LastError().empty()) return false;
  Tell(*FDialogs, TMsgKind::Error, FCtlr->LastError(), FCtlr->LastErrorDetail());
  return true;
}

void TfHatEeprom::ReportWarnings() {
  const std::vector<std::string>& warnings = FCtlr->LastWarnings();
  if (warnings.empty()) return;
  Tell(*FDialogs, TMsgKind::Warning, "The file was not loaded as it stands.", JoinedLines(warnings));
}

void TfHatEeprom::miOpenClick() {
  const std::optional<std::string> file = FDialogs->ChooseOpenFile();
  if (!file) return;
  FCtlr->LoadImageFile(*file);
  if (ReportFailure()) return;  // a failed load changed no byte: the dump stays right
  // Taken now: the dump lets other commands run.
  const TShownImage shown = Snapshot();
  ReportWarnings();
  RefreshBuffer(shown);
}

void TfHatEeprom::miSaveClick() {
  const std::optional<std::string> file = FDialogs->ChooseSaveFile();
  if (!file) return;
  // Asked here, for the name with its extension added: the file chooser would ask about the typed one.
  std::error_code ignored;
  if (std::filesystem::exists(*file, ignored)) {
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Question, "\"" + FileName(*file) + "\" already exists. Replace it?",
         "Saving overwrites " + *file + ".", {TMsgButton::No, TMsgButton::Yes}, TMsgButton::No});
    if (answer != TMsgButton::Yes) return;
  }
  FCtlr->SaveImageFile(*file);
  ReportFailure();
}

void TfHatEeprom::miInitAtomsClick() {
  tsBuffer.hide();
  tsHeader.hide();
  tsAtoms.hide();
  tsVendor.show();
  for (Gtk::Entry* box : {&eaVendorNo, &eaVendorLen, &eaVendorCRC}) box->set_text("");
  bNewUUIDClick();
  eProductID.set_text("1");
  eProductVer.set_text("1");
  eVendor.set_text("< your company>");
  eProduct.set_text("< your product name>");
  tsGPIO.hide();
  tsCustom.hide();
}

bool TfHatEeprom::BuildFromVendorPage() {
  const auto inputs = ReadVendorInputs(eProductVer.get_text().raw(), eProductID.get_text().raw(),
                                       eVendor.get_text().raw(), eProduct.get_text().raw());
  if (const auto* refusal = std::get_if<TInputRefusal>(&inputs)) {
    if (refusal->kind != TInputRefusal::InvalidInteger) {
      Tell(*FDialogs, TMsgKind::Error, refusal->text);
      return false;
    }
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Error, refusal->text, "", {TMsgButton::OK, TMsgButton::Abort}, TMsgButton::OK});
    if (answer == TMsgButton::Abort) std::_Exit(EXIT_FAILURE);
    return false;
  }
  const std::string losses = ValidateDropQuestion(FCtlr->Decoded());
  if (!losses.empty() &&
      FDialogs->ShowMessage({TMsgKind::Question, losses, "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No}) !=
          TMsgButton::Yes)
    return false;
  const TVendorInputs& values = std::get<TVendorInputs>(inputs);
  FCtlr->InitAtoms(values.vendor, values.product, values.pid, values.pver);
  FCtlr->BuildBuffer();
  return true;
}

void TfHatEeprom::miValidateAtomClick() {
  if (!BuildFromVendorPage()) return;
  const TShownImage shown = Snapshot();
  RefreshBuffer(shown);
  ShowAtoms(shown);
}

void TfHatEeprom::miDecodeImageClick() {
  FCtlr->ParseAtoms();
  ShowDecodedImage();
}

void TfHatEeprom::bNewUUIDClick() {
  FCtlr->NewUUID();
  ShowText(eUUID, UuidTextFor(FCtlr->Atoms().vendor.uuid, FamilyOf(FCtlr->Layout())));
  MarkUuidPending(true);
}

void TfHatEeprom::MarkUuidPending(bool pending) {
  const Glib::RefPtr<Gtk::StyleContext> style = eUUID.get_style_context();
  if (pending) {
    style->add_class(PendingUuidClass);
    eUUID.set_tooltip_text(PendingUuidTip);
  } else {
    style->remove_class(PendingUuidClass);
    eUUID.set_has_tooltip(false);
  }
}

TfHatEeprom::TShownImage TfHatEeprom::Snapshot() const { return {FCtlr->Buffer(), FCtlr->Decoded()}; }

void TfHatEeprom::ShowDecodedImage() {
  // Taken now: a command run while the dump lets events through may replace them.
  const TShownImage shown = Snapshot();
  const std::optional<TMessage> report = DecodeReport(shown.decoded, FCtlr->LastError());
  RefreshBuffer(shown);
  ShowAtoms(shown);
  if (report) Tell(*FDialogs, report->kind, report->text, report->detail);
}

void TfHatEeprom::RefreshBuffer(const TShownImage& shown) {
  DumpImage(mDump, shown.image, 0, static_cast<uint32_t>(shown.image->size()) - 1);
  tsBuffer.show();
}
