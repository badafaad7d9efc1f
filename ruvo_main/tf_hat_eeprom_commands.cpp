// What the file and atom commands and the "New UUID" button do: controller calls,
// then the pages redrawn from the controller's state.
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

#include "decode_messages.h"
#include "joined_lines.h"
#include "rebuild_losses.h"
#include "tf_hat_eeprom.h"
#include "uuid_text.h"
#include "vendor_inputs.h"
#include "window_builder.h"
#include "window_failure_text.h"
#include "window_tell.h"

namespace {
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

void TfHatEeprom::ConnectCommands(const Glib::RefPtr<Gtk::Builder>& builder) {
  struct TCommand {
    const char* id;
    void (TfHatEeprom::*handler)();
    bool lockedByJob;  // a running chip job makes it insensitive
  };
  const TCommand commands[] = {
      {"miOpen", &TfHatEeprom::miOpenClick, true},
      {"miSave", &TfHatEeprom::miSaveClick, true},
      {"miQuit", &TfHatEeprom::miQuitClick, false},
      {"miLoad", &TfHatEeprom::miLoadClick, true},
      {"miFlash", &TfHatEeprom::miFlashClick, true},
      {"miBlank", &TfHatEeprom::miBlankClick, true},
      {"miProgramNext", &TfHatEeprom::miProgramNextClick, true},
      {"miInitAtoms", &TfHatEeprom::miInitAtomsClick, true},
      {"miValidateAtom", &TfHatEeprom::miValidateAtomClick, true},
      {"miDecodeImage", &TfHatEeprom::miDecodeImageClick, true},
      {"miI2cDevice", &TfHatEeprom::miI2cDeviceClick, true},
      {"miWriteProtectLine", &TfHatEeprom::miWriteProtectLineClick, true},
      {"miProduction", &TfHatEeprom::miProductionClick, true},
      {"miAbout", &TfHatEeprom::miAboutClick, false},
  };
  for (const TCommand& command : commands) {
    auto& item = BuiltWidget<Gtk::MenuItem>(builder, command.id);
    item.signal_activate().connect(sigc::mem_fun(*this, command.handler));
    if (command.lockedByJob) FChipCommands.push_back(&item);
  }
  FPages.NewUuidButton().signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bNewUUIDClick));
  FChipCommands.push_back(&FPages.NewUuidButton());
  bCancel.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bCancelClick));
}

bool TfHatEeprom::ReportFailure() {
  if (FCtlr->LastError().empty()) return false;
  Tell(*FDialogs, TMsgKind::Error, FCtlr->LastError(), WindowFailureText(FCtlr->LastFailure()));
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
  FPages.ShowBuffer(shown);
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
  FPages.ShowNewBoard();
  bNewUUIDClick();
}

bool TfHatEeprom::BuildFromVendorPage() {
  const auto inputs = FPages.ReadVendorPage();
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
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
}

void TfHatEeprom::miDecodeImageClick() {
  FCtlr->ParseAtoms();
  ShowDecodedImage();
}

void TfHatEeprom::bNewUUIDClick() {
  FCtlr->NewUUID();
  FPages.ShowPendingUuid(UuidTextFor(FCtlr->Atoms().vendor.uuid, FamilyOf(FCtlr->Layout())));
}

TShownImage TfHatEeprom::Snapshot() const { return {FCtlr->Buffer(), FCtlr->Decoded()}; }

void TfHatEeprom::ShowDecodedImage() {
  // Taken now: a command run while the dump lets events through may replace them.
  const TShownImage shown = Snapshot();
  const std::optional<TMessage> report = DecodeReport(shown.decoded, FCtlr->LastError());
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
  if (report) Tell(*FDialogs, report->kind, report->text, report->detail);
}
