/*
 * Carries out the File menu's commands: each asks for a file, does the work through the controller
 * or the settings functions, and returns what the window should show. An empty outcome means the
 * user backed out or has already been told why nothing happened. TImageState is told of success
 * only after the controller reports no failure, so a failed load or save leaves its record of
 * unsaved changes alone.
 */
#include "file_commands.h"

#include <filesystem>

#include "decode_messages.h"
#include "joined_lines.h"
#include "lose_changes.h"
#include "settings_file_tasks.h"
#include "status_texts.h"
#include "uuid_source.h"
#include "window_failure_text.h"
#include "window_tell.h"

namespace {
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

TCommandOutcome TFileCommands::Open() {
  const std::optional<std::string> file = FDialogs.ChooseOpenFile();
  // The file is chosen first, so cancelling the chooser never raises the question about unsaved
  // changes.
  if (!file || !MayLoseChanges(FDialogs, FImage.Changed(), TChangeLoser::OpenFile)) return {};
  FCtlr.LoadImageFile(*file);
  // A failed load changed no byte: the dump stays right.
  if (const std::optional<TMessage> failure = LastFailureBox(FCtlr)) return OnlyBox(*failure, failure->text);
  FImage.KeptIn(*file);
  // This decode serves the status line alone; the window is asked to redraw just the dump.
  TCommandOutcome outcome{TPagesToShow::Buffer, {}, OpenedStatus(*file, DecodeImage(*FCtlr.Buffer(), FamilyOf(FCtlr.Layout())))};
  if (!FCtlr.LastWarnings().empty())
    outcome.boxes.push_back(
        {TMsgKind::Warning, "The file was not loaded as it stands.", JoinedLines(FCtlr.LastWarnings())});
  return outcome;
}

TCommandOutcome TFileCommands::Save() {
  const std::optional<std::string> file = FDialogs.ChooseSaveFile();
  if (!file) return {};
  // Asked here, for the name with its extension added: the file chooser would ask about the typed one.
  std::error_code ignored;
  // With an error_code, a path that cannot be examined throws nothing and counts as absent; the
  // save then goes ahead and meets the trouble itself.
  if (std::filesystem::exists(*file, ignored)) {
    const TMsgButton answer = FDialogs.ShowMessage(
        {TMsgKind::Question, "\"" + FileName(*file) + "\" already exists. Replace it?",
         "Saving overwrites " + *file + ".", {TMsgButton::No, TMsgButton::Yes}, TMsgButton::No});
    // Anything but Yes keeps the file, including closing the box.
    if (answer != TMsgButton::Yes) return {};
  }
  FCtlr.SaveImageFile(*file);
  if (const std::optional<TMessage> failure = LastFailureBox(FCtlr)) return OnlyBox(*failure, failure->text);
  FImage.KeptIn(*file);
  return {TPagesToShow::None, {}, SavedStatus(*file)};
}

TCommandOutcome TFileCommands::ImportSettings() {
  // Refused before a file is asked for, since no choice of file could help under another layout
  // family.
  if (FamilyOf(FCtlr.Layout()) != TLayoutFamily::Platform) {
    Tell(FDialogs, TMsgKind::Error, "The settings text builds HAT and HAT+ images.",
         "Choose \"HAT layout\" or \"HAT+ layout\" in the Settings menu, then import again.");
    return {};
  }
  const std::optional<std::string> file = FDialogs.ChooseFile(TFileChoice::ImportSettings);
  if (!file) return {};
  TSettingsSources sources;
  sources.layout = FCtlr.Layout();
  sources.freshUuid = SystemUuid();
  const TSettingsBuild built = BuildFromSettingsFile(*file, sources, static_cast<uint32_t>(FCtlr.Buffer()->size()));
  if (built.failure.Failed())
    return OnlyBox({TMsgKind::Error, "\"" + FileName(*file) + "\" was not imported.", WindowFailureText(built.failure)},
                   "\"" + FileName(*file) + "\" was not imported");
  // Asked only once the text has been built into an image: a text that fails to build costs no
  // question and leaves the current image in place.
  if (!MayLoseChanges(FDialogs, FImage.Changed(), TChangeLoser::ImportSettings)) return {};
  FCtlr.SetImage(built.bytes);
  if (const std::optional<TMessage> failure = LastFailureBox(FCtlr)) return OnlyBox(*failure, failure->text);
  // Built from a text: the image is in no image file yet.
  FImage.Edited();
  // The boxes appear in the order they are added, so the image's own problems come before the
  // remarks about the text's lines.
  TCommandOutcome outcome{TPagesToShow::Decoded, {}, ImportedStatus(*file, FCtlr.Layout())};
  if (const std::optional<TMessage> report = DecodeReport(FCtlr.Decoded(), FCtlr.LastError()))
    outcome.boxes.push_back(*report);
  if (!built.warnings.empty())
    outcome.boxes.push_back({TMsgKind::Warning,
                             "\"" + FileName(*file) + "\" was imported; some lines are worth a look.",
                             JoinedLines(built.warnings)});
  return outcome;
}

TCommandOutcome TFileCommands::ExportSettings() {
  const std::optional<std::string> file = FDialogs.ChooseFile(TFileChoice::ExportSettings);
  if (!file) return {};
  // The leading :: is needed, because inside this method the plain name finds the member and not
  // the free function.
  const TSettingsExport exported = ::ExportSettings(*FCtlr.Buffer(), SettingsBaseName(*file), *file);
  if (exported.failure.Failed())
    return OnlyBox({TMsgKind::Error, "The settings were not exported.", WindowFailureText(exported.failure)},
                   "The settings were not exported");
  std::vector<std::string> beside;
  for (const TSettingsFile& side : exported.written.files) beside.push_back(side.name);
  // With no files beside the text there is nothing to keep together, and the status line is
  // enough.
  if (beside.empty()) return {TPagesToShow::None, {}, ExportedStatus(*file)};
  return {TPagesToShow::None,
          {{TMsgKind::Information, "The settings name files written beside them: keep them together.",
            JoinedLines(beside)}},
          ExportedStatus(*file)};
}
