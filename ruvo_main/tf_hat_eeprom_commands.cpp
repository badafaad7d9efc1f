// What the file and atom commands and the "New UUID" button do: controller calls,
// then the pages redrawn from the controller's state.
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

#include "attempt.h"
#include "decode_messages.h"
#include "joined_lines.h"
#include "rebuild_losses.h"
#include "settings_file_tasks.h"
#include "text_files.h"
#include "tf_hat_eeprom.h"
#include "uuid_source.h"
#include "uuid_text.h"
#include "vendor_inputs.h"
#include "window_builder.h"
#include "window_failure_text.h"
#include "window_tell.h"

namespace {
// Messages name the file without its folders: "images/board.hex" becomes "board.hex".
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

// Connects the fixed commands and collects in FChipCommands what a running chip job must lock. The
// capacity, page size and layout items are added by ConnectSettings.
void TfHatEeprom::ConnectCommands(const Glib::RefPtr<Gtk::Builder>& builder) {
  struct TCommand {
    const char* id;
    void (TfHatEeprom::*handler)();
    bool lockedByJob;  // a running chip job makes it insensitive
  };
  // Quit and About stay usable during a job; Quit asks through MayQuit first. A new command that
  // touches the controller or its settings belongs among the locked ones, as the job works on them
  // from another thread.
  const TCommand commands[] = {
      {"miOpen", &TfHatEeprom::miOpenClick, true},
      {"miSave", &TfHatEeprom::miSaveClick, true},
      {"miImportSettings", &TfHatEeprom::miImportSettingsClick, true},
      {"miExportSettings", &TfHatEeprom::miExportSettingsClick, true},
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
      {"miCheckConnection", &TfHatEeprom::miCheckConnectionClick, true},
      {"miAbout", &TfHatEeprom::miAboutClick, false},
  };
  for (const TCommand& command : commands) {
    auto& item = BuiltWidget<Gtk::MenuItem>(builder, command.id);
    item.signal_activate().connect(sigc::mem_fun(*this, command.handler));
    if (command.lockedByJob) FChipCommands.push_back(&item);
  }
  FPages.NewUuidButton().signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bNewUUIDClick));
  FChipCommands.push_back(&FPages.NewUuidButton());
  // Cancel is left out of FChipCommands: it is needed just when the others are locked.
  bCancel.signal_clicked().connect(sigc::mem_fun(*this, &TfHatEeprom::bCancelClick));
  // The first pair is spelled out because it gives the list its element type; the two braced pairs
  // after it are converted to that type.
  for (const auto& [id, handler] : {std::pair{"bReplaceCustom", &TfHatEeprom::bReplaceCustomClick},
                                    {"bAddCustom", &TfHatEeprom::bAddCustomClick},
                                    {"bRemoveCustom", &TfHatEeprom::bRemoveCustomClick}}) {
    auto& button = BuiltWidget<Gtk::Button>(builder, id);
    button.signal_clicked().connect(sigc::mem_fun(*this, handler));
    FChipCommands.push_back(&button);
  }
}

// An empty LastError means the last controller call succeeded. Call this right after the
// controller call it is about, before another one can replace the error.
bool TfHatEeprom::ReportFailure() {
  if (FCtlr->LastError().empty()) return false;
  Tell(*FDialogs, TMsgKind::Error, FCtlr->LastError(), WindowFailureText(FCtlr->LastFailure()));
  return true;
}

// For a load that succeeded with remarks; miOpenClick calls it only after ReportFailure has found
// no error.
void TfHatEeprom::ReportWarnings() {
  const std::vector<std::string>& warnings = FCtlr->LastWarnings();
  if (warnings.empty()) return;
  Tell(*FDialogs, TMsgKind::Warning, "The file was not loaded as it stands.", JoinedLines(warnings));
}

// Loads the file and redraws the dump alone. The warnings come up before the dump is drawn, both
// for the image taken in the snapshot.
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
  // The error_code form does not throw. If the path cannot be examined, it returns false, no
  // question is asked, and the save itself reports what is wrong.
  if (std::filesystem::exists(*file, ignored)) {
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Question, "\"" + FileName(*file) + "\" already exists. Replace it?",
         "Saving overwrites " + *file + ".", {TMsgButton::No, TMsgButton::Yes}, TMsgButton::No});
    // Only Yes overwrites; No, the default, or any other answer leaves the file untouched.
    if (answer != TMsgButton::Yes) return;
  }
  FCtlr->SaveImageFile(*file);
  ReportFailure();
}

void TfHatEeprom::miImportSettingsClick() {
  // Checked before the file dialog, so nobody picks a file that the current layout cannot use.
  if (FamilyOf(FCtlr->Layout()) != TLayoutFamily::Platform) {
    Tell(*FDialogs, TMsgKind::Error, "The settings text builds HAT and HAT+ images.",
         "Choose \"HAT layout\" or \"HAT+ layout\" in the Settings menu, then import again.");
    return;
  }
  const std::optional<std::string> file = FDialogs->ChooseFile(TFileChoice::ImportSettings);
  if (!file) return;
  TSettingsSources sources;
  sources.layout = FCtlr->Layout();
  sources.freshUuid = SystemUuid();
  // The build works apart from the controller and is given the size of its current image. Until
  // SetImage below, a bad settings file leaves the image as it was.
  const TSettingsBuild built = BuildFromSettingsFile(*file, sources, static_cast<uint32_t>(FCtlr->Buffer()->size()));
  if (built.failure.Failed()) {
    Tell(*FDialogs, TMsgKind::Error, "\"" + FileName(*file) + "\" was not imported.", WindowFailureText(built.failure));
    return;
  }
  FCtlr->SetImage(built.bytes);
  // SetImage can still refuse the built bytes, so the pages are redrawn only after this check.
  // Warnings come last, over pages that already show the import.
  if (ReportFailure()) return;
  ShowDecodedImage();
  if (!built.warnings.empty())
    Tell(*FDialogs, TMsgKind::Warning, "\"" + FileName(*file) + "\" was imported; some lines are worth a look.",
         JoinedLines(built.warnings));
}

// Writes the current image's settings to the chosen file. Success is silent unless further files
// were written beside it, which are then listed because the settings text refers to them.
void TfHatEeprom::miExportSettingsClick() {
  const std::optional<std::string> file = FDialogs->ChooseFile(TFileChoice::ExportSettings);
  if (!file) return;
  const TSettingsExport exported = ExportSettings(*FCtlr->Buffer(), SettingsBaseName(*file), *file);
  if (exported.failure.Failed()) {
    Tell(*FDialogs, TMsgKind::Error, "The settings were not exported.", WindowFailureText(exported.failure));
    return;
  }
  std::vector<std::string> beside;
  for (const TSettingsFile& side : exported.written.files) beside.push_back(side.name);
  if (!beside.empty())
    Tell(*FDialogs, TMsgKind::Information, "The settings name files written beside them: keep them together.",
         JoinedLines(beside));
}

// Starts a new board on the pages: they are reset first, and the new UUID is put in afterwards so
// that the reset cannot clear it. The image is built later, by Validate.
void TfHatEeprom::miInitAtomsClick() {
  FPages.ShowNewBoard();
  bNewUUIDClick();
}

// Both pages are read before anything is built, so a refused input leaves the controller's image
// alone. Each read returns either the values or a refusal with the text to show.
bool TfHatEeprom::BuildFromVendorPage() {
  const auto inputs = FPages.ReadVendorPage();
  if (const auto* refusal = std::get_if<TInputRefusal>(&inputs)) {
    if (refusal->kind != TInputRefusal::InvalidInteger) {
      Tell(*FDialogs, TMsgKind::Error, refusal->text);
      return false;
    }
    // An invalid integer gets a box with OK and Abort, other refusals a plain error. OK goes back
    // to the page with nothing built.
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Error, refusal->text, "", {TMsgButton::OK, TMsgButton::Abort}, TMsgButton::OK});
    // Ends the process on the spot: no destructors, exit handlers or flushing of open streams, and
    // MayQuit is not asked.
    if (answer == TMsgButton::Abort) std::_Exit(EXIT_FAILURE);
    return false;
  }
  const auto gpio = FPages.ReadGpioPage();
  if (const auto* refusal = std::get_if<TInputRefusal>(&gpio)) {
    Tell(*FDialogs, TMsgKind::Error, refusal->text);
    return false;
  }
  const TVendorInputs& values = std::get<TVendorInputs>(inputs);
  TImageContent content;
  content.layout = FCtlr->Layout();
  content.vendor = values.vendor;
  content.product = values.product;
  content.pid = values.pid;
  content.pver = values.pver;
  content.uuid = SystemUuid();
  content.currentSupply = values.currentSupply;
  // The overlay name is stored byte for byte with no closing zero: a name of 7 characters gives 7
  // bytes, and an empty name gives none.
  content.deviceTree.assign(values.overlayName.begin(), values.overlayName.end());
  // For a layout without a GPIO map the page's values are left out, though the page was read
  // above.
  if (CarriesGpioMap(content.layout)) content.gpio = std::get<std::optional<TGpioSettings>>(gpio);
  // An empty text means nothing would be lost, and no question is asked. Otherwise any answer but
  // Yes keeps the current image.
  const std::string losses = ValidateDropQuestion(FCtlr->Decoded(), content);
  if (!losses.empty() &&
      FDialogs->ShowMessage({TMsgKind::Question, losses, "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No}) !=
          TMsgButton::Yes)
    return false;
  FCtlr->BuildContent(content);
  return !ReportFailure();
}

// Builds the image from the pages, then shows both dump and atoms from one snapshot. Without a
// built image the pages stay as they are.
void TfHatEeprom::miValidateAtomClick() {
  if (!BuildFromVendorPage()) return;
  const TShownImage shown = Snapshot();
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
}

// The atoms are parsed anew first, because opening a file shows only its dump. Parse errors are
// not reported here: ShowDecodedImage puts them in its one box.
void TfHatEeprom::miDecodeImageClick() {
  FCtlr->ParseAtoms();
  ShowDecodedImage();
}

void TfHatEeprom::bNewUUIDClick() {
  FCtlr->NewUUID();
  // The text form depends on the layout family, so the same UUID bytes may be written differently
  // after a change of layout.
  FPages.ShowPendingUuid(UuidTextFor(FCtlr->Atoms().vendor.uuid, FamilyOf(FCtlr->Layout())));
}

// Returns nothing both when the dialog is cancelled and when the read fails; a failure has been
// shown by then, so callers just return. An empty file still counts as data, with zero bytes.
std::optional<std::vector<uint8_t>> TfHatEeprom::ChooseCustomData() {
  const std::optional<std::string> file = FDialogs->ChooseFile(TFileChoice::CustomData);
  if (!file) return std::nullopt;
  std::string bytes;
  if (const TFailure failure = Attempt([&] { bytes = ReadFileText(*file); }); failure.Failed()) {
    Tell(*FDialogs, TMsgKind::Error, "\"" + FileName(*file) + "\" was not read.", WindowFailureText(failure));
    return std::nullopt;
  }
  // Each char becomes its byte value, so a char of -1 turns into 255; the data may be binary.
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Common end of the three custom atom buttons. A refused edit shows its error and leaves the pages
// alone; an accepted one redraws them all from the new image.
void TfHatEeprom::ApplyEdit(const TImageEdit& edit) {
  FCtlr->EditImage(edit);
  if (ReportFailure()) return;
  ShowDecodedImage();
}

void TfHatEeprom::bReplaceCustomClick() {
  std::optional<std::vector<uint8_t>> data = ChooseCustomData();
  if (!data) return;
  TImageEdit edit;
  // ShownCustom is the position of the custom atom on the Custom page. Replace and Remove must use
  // the same one, so that they act on the atom the user sees.
  edit.setCustoms.emplace_back(TAtomPages::ShownCustom, std::move(*data));
  ApplyEdit(edit);
}

void TfHatEeprom::bAddCustomClick() {
  std::optional<std::vector<uint8_t>> data = ChooseCustomData();
  if (!data) return;
  TImageEdit edit;
  edit.addCustoms.push_back(std::move(*data));
  ApplyEdit(edit);
}

// Needs no file and asks no question: the shown custom atom is removed at once.
void TfHatEeprom::bRemoveCustomClick() {
  TImageEdit edit;
  edit.removeCustoms.push_back(TAtomPages::ShownCustom);
  ApplyEdit(edit);
}

// The image is held by shared pointer, so it stays alive for the pages even after the controller
// has moved on to another.
TShownImage TfHatEeprom::Snapshot() const { return {FCtlr->Buffer(), FCtlr->Decoded()}; }

void TfHatEeprom::ShowDecodedImage() {
  // Taken now: a command run while the dump lets events through may replace them.
  const TShownImage shown = Snapshot();
  // Worked out before the dump is drawn: a command run meanwhile could change LastError, and the
  // report would then describe another image.
  const std::optional<TMessage> report = DecodeReport(shown.decoded, FCtlr->LastError());
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
  // Shown last, so the box stands over finished pages; an image with nothing to report brings up
  // no box.
  if (report) Tell(*FDialogs, report->kind, report->text, report->detail);
}
