// What the menu commands and the "New UUID" button do: controller calls, then
// the pages redrawn from the controller's state.
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

#include "atom_page_texts.h"
#include "dump_view.h"
#include "job_texts.h"
#include "tf_hat_eeprom.h"
#include "uuid_text.h"
#include "vendor_inputs.h"

namespace {
const char ConfirmFlashText[] = "Confirm flash : all previous datas will be destroyed";
const char DoneText[] = "Done";

// A box with one OK button.
void Tell(TDialogs& dialogs, TMsgKind kind, const std::string& text, const std::string& detail = "") {
  dialogs.ShowMessage({kind, text, detail, {TMsgButton::OK}, TMsgButton::OK});
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

void TfHatEeprom::ConnectCommands() {
  miOpen.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miOpenClick));
  miSave.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miSaveClick));
  miLoad.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miLoadClick));
  miFlash.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miFlashClick));
  miBlank.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miBlankClick));
  miInitAtoms.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miInitAtomsClick));
  miValidateAtom.signal_activate().connect(sigc::mem_fun(*this, &TfHatEeprom::miValidateAtomClick));
  bNewUUID.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bNewUUIDClick));
  bCancel.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bCancelClick));
}

bool TfHatEeprom::ReportFailure() {
  if (FCtlr->LastError().empty()) return false;
  Tell(*FDialogs, TMsgKind::Error, FCtlr->LastError(), FCtlr->LastErrorDetail());
  return true;
}

void TfHatEeprom::miOpenClick() {
  const std::optional<std::string> file = FDialogs->ChooseOpenFile();
  if (!file) return;
  FCtlr->LoadHexFile(*file);
  if (ReportFailure()) return;  // a failed load changed no byte: the dump stays right
  RefreshBuffer(Snapshot());
}

void TfHatEeprom::miSaveClick() {
  const std::optional<std::string> file = FDialogs->ChooseSaveFile();
  if (!file) return;
  // Asked here, for the name with ".hex" added: the file chooser would ask about the typed one.
  std::error_code ignored;
  if (std::filesystem::exists(*file, ignored)) {
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Question, "\"" + FileName(*file) + "\" already exists. Replace it?",
         "Saving overwrites " + *file + ".", {TMsgButton::No, TMsgButton::Yes}, TMsgButton::No});
    if (answer != TMsgButton::Yes) return;
  }
  FCtlr->SaveHexFile(*file);
  ReportFailure();
}

void TfHatEeprom::miLoadClick() {
  StartJob(TJobKind::Load, [this](TChipJob& job) { FCtlr->ReadEeprom(job); });
}

void TfHatEeprom::miFlashClick() {
  const TMsgButton answer = FDialogs->ShowMessage(
      {TMsgKind::Warning, ConfirmFlashText, "", {TMsgButton::OK, TMsgButton::Cancel}, TMsgButton::OK});
  if (answer != TMsgButton::OK) return;
  StartJob(TJobKind::Flash, [this](TChipJob& job) { FCtlr->FlashEeprom(job); });
}

void TfHatEeprom::miBlankClick() {
  StartJob(TJobKind::Blank, [this](TChipJob& job) { FCtlr->BlankEeprom(job); });
}

void TfHatEeprom::bCancelClick() {
  FRunner.RequestStop();
  bCancel.set_sensitive(false);
  pbJob.set_text(FJobKind == TJobKind::Load ? "Stopping" : "Stopping after the page in progress");
}

void TfHatEeprom::StartJob(TJobKind kind, std::function<void(TChipJob& job)> work) {
  FJobKind = kind;
  SetChipCommandsSensitive(false);
  pbJob.set_fraction(0);
  pbJob.set_text("Starting");
  pbJob.show();
  bCancel.set_sensitive(true);
  bCancel.show();
  FRunner.Start(std::move(work));
}

void TfHatEeprom::ShowJobProgress(const TJobProgress& progress) {
  if (!bCancel.get_sensitive()) return;  // "Stopping" stays until the job ends
  pbJob.set_fraction(std::max(pbJob.get_fraction(), ProgressFraction(FJobKind, progress)));
  pbJob.set_text(ProgressText(progress));
}

bool TfHatEeprom::ConfirmForJob(const std::string& question) {
  FAskingForJob = true;
  const TMsgButton answer =
      FDialogs->ShowMessage({TMsgKind::Question, question, "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No});
  FAskingForJob = false;
  return answer == TMsgButton::Yes;
}

void TfHatEeprom::JobFinished() {
  pbJob.hide();
  bCancel.hide();
  SetChipCommandsSensitive(true);
  // The quit question is on screen: its answer decides whether the result is still wanted.
  if (FAskingToQuit) {
    FResultWaiting = true;
    return;
  }
  ReportJobResult();
}

void TfHatEeprom::ReportJobResult() {
  if (FJobKind == TJobKind::Load)
    LoadFinished();
  else
    WriteFinished();
}

void TfHatEeprom::LoadFinished() {
  // Stopped: the image is the old one, and so are the pages.
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled) return;
  if (ReportFailure()) return;
  FCtlr->ParseAtoms();
  const std::string parseError = FCtlr->LastError();
  const std::string parseDetail = FCtlr->LastErrorDetail();
  const TShownImage shown = Snapshot();
  RefreshBuffer(shown);
  ShowAtoms(shown);
  if (!parseError.empty())
    Tell(*FDialogs, TMsgKind::Warning, parseError, parseDetail + " The pages show the atoms decoded before it.");
}

void TfHatEeprom::WriteFinished() {
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled) {
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobKind), FCtlr->LastErrorDetail());
    return;
  }
  if (ReportFailure()) return;
  Tell(*FDialogs, TMsgKind::Information, DoneText, DoneDetail(FCtlr->LastWriteTally()));
}

void TfHatEeprom::SetChipCommandsSensitive(bool sensitive) {
  for (Gtk::Widget* command : std::initializer_list<Gtk::Widget*>{
           &miOpen, &miSave, &miLoad, &miFlash, &miBlank, &miInitAtoms, &miValidateAtom, &miC16, &miC32, &miC64,
           &miC128, &miC256, &bNewUUID})
    command->set_sensitive(sensitive);
}

bool TfHatEeprom::MayQuit() {
  if (!FRunner.Running()) return true;
  FAskingToQuit = true;
  const TMsgButton answer = FDialogs->ShowMessage(
      {TMsgKind::Question, QuitQuestion(FJobKind), "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No});
  FAskingToQuit = false;
  if (answer == TMsgButton::Yes) {
    FRunner.StopAndWait();
    FCtlr->CloseDevice();
    return true;
  }
  if (std::exchange(FResultWaiting, false)) ReportJobResult();
  return false;
}

void TfHatEeprom::miInitAtomsClick() {
  tsBuffer.hide();
  tsHeader.hide();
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

void TfHatEeprom::miValidateAtomClick() {
  const auto inputs = ReadVendorInputs(eProductVer.get_text().raw(), eProductID.get_text().raw(),
                                       eVendor.get_text().raw(), eProduct.get_text().raw());
  if (const auto* refusal = std::get_if<TInputRefusal>(&inputs)) {
    if (refusal->kind != TInputRefusal::InvalidInteger) {
      Tell(*FDialogs, TMsgKind::Error, refusal->text);
      return;
    }
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Error, refusal->text, "", {TMsgButton::OK, TMsgButton::Abort}, TMsgButton::OK});
    if (answer == TMsgButton::Abort) std::_Exit(EXIT_FAILURE);
    return;
  }
  const TVendorInputs& values = std::get<TVendorInputs>(inputs);
  FCtlr->InitAtoms(values.vendor, values.product, values.pid, values.pver);
  FCtlr->BuildBuffer();
  const TShownImage shown = Snapshot();
  RefreshBuffer(shown);
  ShowAtoms(shown);
}

void TfHatEeprom::bNewUUIDClick() {
  FCtlr->NewUUID();
  ShowText(eUUID, UuidText(FCtlr->Atoms().vendor.uuid));
}

TfHatEeprom::TShownImage TfHatEeprom::Snapshot() const { return {FCtlr->Buffer(), FCtlr->Decoded()}; }

void TfHatEeprom::RefreshBuffer(const TShownImage& shown) {
  DumpImage(mDump, shown.image, 0, static_cast<uint32_t>(shown.image->size()) - 1);
  tsBuffer.show();
}

void TfHatEeprom::ShowAtoms(const TShownImage& shown) {
  const TAtomPageTexts t = AtomPageTexts(shown.decoded);

  tsHeader.show();
  ShowText(eRPi, t.rpi);
  ShowText(eVersion, t.version);
  ShowText(eNumAtoms, t.numAtoms);
  ShowText(eELen, t.eLen);

  tsVendor.show();
  ShowText(eaVendorNo, t.vendorNo);
  ShowText(eaVendorLen, t.vendorLen);
  ShowText(eaVendorCRC, t.vendorCrc);
  ShowText(eUUID, t.uuid);
  ShowText(eProductID, t.productId);
  ShowText(eProductVer, t.productVer);
  ShowText(eVendor, t.vendor);
  ShowText(eProduct, t.product);

  tsGPIO.show();
  ShowText(eaGPIONo, t.gpioNo);
  ShowText(eaGPIOLen, t.gpioLen);
  ShowText(eaGPIOCRC, t.gpioCrc);
  ShowText(eaGPIOBank, t.gpioBank);
  ShowText(eaGPIOPower, t.gpioPower);
  for (int k = 0; k < GpioPinCount; ++k) ShowText(*FGPIOEdits[k], t.pins[k]);

  if (!t.hasCustom) {
    tsCustom.hide();
    return;
  }
  tsCustom.show();
  ShowText(eaCustomNo, t.customNo);
  ShowText(eaCustomLen, t.customLen);
  ShowText(eaCustomCRC, t.customCrc);
  DumpImage(mCustom, shown.image, t.customFirst, t.customLast);
}
