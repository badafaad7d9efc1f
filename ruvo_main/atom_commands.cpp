// What the Atoms menu, the custom atom buttons and "New UUID" do: controller
// calls, then the pages redrawn from the controller's state.
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

#include "attempt.h"
#include "decode_messages.h"
#include "joined_lines.h"
#include "lose_changes.h"
#include "rebuild_losses.h"
#include "settings_file_tasks.h"
#include "text_files.h"
#include "main_window.h"
#include "uuid_source.h"
#include "uuid_text.h"
#include "vendor_inputs.h"
#include "window_builder.h"
#include "window_failure_text.h"
#include "window_tell.h"

namespace {
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

// An empty error text counts as success. Callers ask right after their controller call and stop on
// true, before the image is marked edited, so a refused change leaves the title and the pages as
// they were.
bool TfHatEeprom::ReportFailure() {
  if (FCtlr->LastError().empty()) return false;
  Tell(*FDialogs, TMsgKind::Error, FCtlr->LastError(), WindowFailureText(FCtlr->LastFailure()));
  return true;
}

void TfHatEeprom::miInitAtomsClick() {
  // At stake is the text typed in the Vendor page, which the new board's defaults overwrite.
  if (!MayLoseChanges(*FDialogs, FPages.VendorPageTyped(), TChangeLoser::InitAtoms)) return;
  FPages.ShowNewBoard(FCtlr->Layout());
  // ShowNewBoard leaves the UUID box alone: without this step it would keep the UUID shown before.
  bNewUUIDClick();
}

// True only once the controller has built the image without an error. Both pages are read and the
// questions asked first, so a refusal or a No ends here before BuildContent is called.
bool TfHatEeprom::BuildFromVendorPage() {
  const auto inputs = FPages.ReadVendorPage();
  if (const auto* refusal = std::get_if<TInputRefusal>(&inputs)) {
    // Only a bad integer gets the dialog with Abort and then the focus in its box; other refusals
    // just show their text.
    if (refusal->kind != TInputRefusal::InvalidInteger) {
      Tell(*FDialogs, TMsgKind::Error, refusal->text);
      return false;
    }
    const TMsgButton answer = FDialogs->ShowMessage(
        {TMsgKind::Error, refusal->text, refusal->detail, {TMsgButton::OK, TMsgButton::Abort}, TMsgButton::OK});
    // Abort ends the program at once, but never over changes it did not ask about.
    if (answer == TMsgButton::Abort && MayLoseChanges(*FDialogs, FImage.Changed(), TChangeLoser::Quit))
      std::_Exit(EXIT_FAILURE);
    FPages.FocusVendorBox(refusal->field);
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
  // A fresh UUID for this build; the one pending in the UUID box is not taken over.
  content.uuid = SystemUuid();
  content.currentSupply = values.currentSupply;
  content.deviceTree.assign(values.overlayName.begin(), values.overlayName.end());
  // The GPIO page is read whatever the layout, but its map goes in only where the layout carries
  // one.
  if (CarriesGpioMap(content.layout)) content.gpio = std::get<std::optional<TGpioSettings>>(gpio);
  // Asked while the controller still holds the former decode to compare with. An empty text means
  // there is nothing to ask, and any answer but Yes drops the build.
  const std::string losses = ValidateDropQuestion(FCtlr->Decoded(), content);
  if (!losses.empty() &&
      FDialogs->ShowMessage({TMsgKind::Question, losses, "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No}) !=
          TMsgButton::Yes)
    return false;
  FCtlr->BuildContent(content);
  if (ReportFailure()) return false;
  FImage.Edited();
  set_title(FImage.Title());
  return true;
}

// One snapshot feeds both pages, so the dump and the atoms agree. Unlike ShowDecodedImage, this
// raises no decode report.
void TfHatEeprom::miValidateAtomClick() {
  if (!BuildFromVendorPage()) return;
  const TShownImage shown = Snapshot();
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
}

// An error from ParseAtoms is not tested here: ShowDecodedImage hands it to DecodeReport and still
// draws what was decoded.
void TfHatEeprom::miDecodeImageClick() {
  FCtlr->ParseAtoms();
  ShowDecodedImage();
}

void TfHatEeprom::bNewUUIDClick() {
  FCtlr->NewUUID();
  FPages.ShowPendingUuid(UuidTextFor(FCtlr->Atoms().vendor.uuid, FamilyOf(FCtlr->Layout())));
}

// Nothing comes back for a cancelled dialog or an unreadable file, the latter already told. An
// empty file is neither: its empty vector counts as data, and the edit goes on.
std::optional<std::vector<uint8_t>> TfHatEeprom::ChooseCustomData() {
  const std::optional<std::string> file = FDialogs->ChooseFile(TFileChoice::CustomData);
  if (!file) return std::nullopt;
  std::string bytes;
  if (const TFailure failure = Attempt([&] { bytes = ReadFileText(*file); }); failure.Failed()) {
    Tell(*FDialogs, TMsgKind::Error, "\"" + FileName(*file) + "\" was not read.", WindowFailureText(failure));
    return std::nullopt;
  }
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The common end of the custom atom commands. On failure it returns before the redraw, so the
// pages keep showing the image from before the edit.
void TfHatEeprom::ApplyEdit(const TImageEdit& edit) {
  FCtlr->EditImage(edit);
  if (ReportFailure()) return;
  FImage.Edited();
  set_title(FImage.Title());
  ShowDecodedImage();
}

void TfHatEeprom::bReplaceCustomClick(size_t custom) {
  std::optional<std::vector<uint8_t>> data = ChooseCustomData();
  if (!data) return;
  TImageEdit edit;
  edit.setCustoms.emplace_back(custom, std::move(*data));
  ApplyEdit(edit);
}

void TfHatEeprom::bAddCustomClick() {
  std::optional<std::vector<uint8_t>> data = ChooseCustomData();
  if (!data) return;
  TImageEdit edit;
  edit.addCustoms.push_back(std::move(*data));
  ApplyEdit(edit);
}

void TfHatEeprom::bRemoveCustomClick(size_t custom) {
  const std::vector<TheaCustom>& customs = FCtlr->Decoded().atoms.customs;
  // The range test must stay first: it keeps the question from reading customs past its end.
  if (customs.size() <= custom || FDialogs->ShowMessage(RemoveCustomQuestion(customs[custom])) != TMsgButton::Remove)
    return;
  TImageEdit edit;
  edit.removeCustoms.push_back(custom);
  ApplyEdit(edit);
}

TShownImage TfHatEeprom::Snapshot() const { return {FCtlr->Buffer(), FCtlr->Decoded()}; }

void TfHatEeprom::ShowDecodedImage() {
  // Taken now: a command run while the dump lets events through may replace them.
  const TShownImage shown = Snapshot();
  // Worked out before drawing, because a command run during the dump may also replace LastError.
  // It is told last, when the pages already show the image it speaks of.
  const std::optional<TMessage> report = DecodeReport(shown.decoded, FCtlr->LastError());
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
  if (report) Tell(*FDialogs, report->kind, report->text, report->detail);
}
