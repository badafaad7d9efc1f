/*
 * Each Answer method puts one entry at the back of FAnswers, and the dialog overrides take entries
 * from the front through Take, which checks the kind of dialog first. A wrong or missing entry is
 * a test failure that does not stop the caller: it gets what a cancelled dialog would give, and
 * the code under test runs on. Dialogs that validate their value go through Checked, which can use
 * up several entries for one appearance.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Indexed by the numeric value of TDialog, so the names must keep the order of that enum:
// ImportSettings is 5 and finds the sixth name. It takes an int because the enum is private to the
// class.
const char* DialogName(int dialog) {
  static const char* const names[] = {"a message box", "the open dialog", "the save dialog", "the I2C device dialog",
                                      "the log file dialog", "the import settings dialog",
                                      "the export settings dialog", "the custom data dialog",
                                      "the write-protect line dialog", "the production dialog"};
  return names[dialog];
}
}  // namespace

TScriptedDialogs::~TScriptedDialogs() {
  for (const TAnswer& answer : FAnswers) {
    ADD_FAILURE() << "Scripted answer for " << DialogName(static_cast<int>(answer.dialog)) << " was never used";
  }
}

void TScriptedDialogs::AnswerMessage(TMsgButton button, std::function<void()> whileShown) {
  // The braces fill TAnswer by position, here and in the methods below, so its fields cannot be
  // reordered without changing these lines too.
  FAnswers.push_back({TDialog::Message, button, {}, {}, {}, {}, std::move(whileShown)});
}

void TScriptedDialogs::AnswerOpenFile(std::optional<std::string> file) {
  // An empty file stands for a cancelled dialog. The button only fills its position, since
  // ShowMessage alone reads it.
  FAnswers.push_back({TDialog::OpenFile, TMsgButton::Closed, std::move(file), {}, {}, {}, {}});
}

void TScriptedDialogs::AnswerSaveFile(std::optional<std::string> file) {
  FAnswers.push_back({TDialog::SaveFile, TMsgButton::Closed, std::move(file), {}, {}, {}, {}});
}

void TScriptedDialogs::AnswerChipPlace(std::optional<TChipPlace> place) {
  FAnswers.push_back({TDialog::ChipPlace, TMsgButton::Closed, {}, std::move(place), {}, {}, {}});
}

void TScriptedDialogs::AnswerLogFile(std::optional<std::string> file) {
  FAnswers.push_back({TDialog::LogFile, TMsgButton::Closed, std::move(file), {}, {}, {}, {}});
}

void TScriptedDialogs::AnswerWriteProtectLine(std::optional<TWriteProtectSetting> line) {
  FAnswers.push_back({TDialog::WriteProtectLine, TMsgButton::Closed, {}, {}, std::move(line), {}, {}});
}

void TScriptedDialogs::AnswerProductionSettings(std::optional<TProductionSettings> settings) {
  FAnswers.push_back({TDialog::Production, TMsgButton::Closed, {}, {}, {}, std::move(settings), {}});
}

TScriptedDialogs::TDialog TScriptedDialogs::FileDialog(TFileChoice choice) {
  switch (choice) {
    case TFileChoice::ImportSettings: return TDialog::ImportSettings;
    case TFileChoice::ExportSettings: return TDialog::ExportSettings;
    case TFileChoice::CustomData: break;
  }
  // CustomData leaves the switch to arrive here, so that every path returns a value.
  return TDialog::CustomData;
}

void TScriptedDialogs::AnswerFile(TFileChoice choice, std::optional<std::string> file) {
  FAnswers.push_back({FileDialog(choice), TMsgButton::Closed, std::move(file), {}, {}, {}, {}});
}

// what only adds detail to the failure text; the match is on the kind of dialog alone.
std::optional<TScriptedDialogs::TAnswer> TScriptedDialogs::Take(TDialog dialog, const std::string& what) {
  if (FAnswers.empty()) {
    ADD_FAILURE() << "Unscripted " << DialogName(static_cast<int>(dialog)) << what;
    return std::nullopt;
  }
  if (FAnswers.front().dialog != dialog) {
    ADD_FAILURE() << DialogName(static_cast<int>(dialog)) << what << " appeared where the script expected "
                  << DialogName(static_cast<int>(FAnswers.front().dialog));
    // The entry stays at the front. If the script expects a save dialog and an open dialog comes
    // first, the save dialog can still take its answer later.
    return std::nullopt;
  }
  // Copied before pop_front destroys the entry.
  TAnswer answer = FAnswers.front();
  FAnswers.pop_front();
  return answer;
}

TMsgButton TScriptedDialogs::ShowMessage(const TMessage& message) {
  // Kept before the script is consulted, so Messages() also holds a box nobody scripted, and
  // whileShown can already see it there.
  FMessages.push_back(message);
  const std::optional<TAnswer> answer =
      Take(TDialog::Message, ": \"" + message.text + "\"" + (message.detail.empty() ? "" : " (" + message.detail + ")"));
  if (!answer) return TMsgButton::Closed;
  // The box's own entry has left the queue by now, so a dialog raised in here takes the next one.
  if (answer->whileShown) answer->whileShown();
  const bool offered =
      std::find(message.buttons.begin(), message.buttons.end(), answer->button) != message.buttons.end();
  // Closed needs no matching button; any other answer must be among those the message offers.
  if (answer->button != TMsgButton::Closed && !offered) {
    ADD_FAILURE() << "The script presses a button that \"" << message.text << "\" does not offer";
    return TMsgButton::Closed;
  }
  return answer->button;
}

std::optional<std::string> TScriptedDialogs::ChooseOpenFile() {
  const std::optional<TAnswer> answer = Take(TDialog::OpenFile, "");
  return answer ? answer->file : std::nullopt;
}

std::optional<std::string> TScriptedDialogs::ChooseSaveFile() {
  const std::optional<TAnswer> answer = Take(TDialog::SaveFile, "");
  return answer ? answer->file : std::nullopt;
}

// value points to the TAnswer field that holds this dialog's kind of answer, so one loop serves
// all three validating dialogs.
template <class TValue>
std::optional<TValue> TScriptedDialogs::Checked(TDialog dialog, std::optional<TValue> TAnswer::*value,
                                                const TValueCheck<TValue>& check) {
  // As on screen: a refused value keeps the dialog open for the next answer.
  while (const std::optional<TAnswer> answer = Take(dialog, "")) {
    const std::optional<TValue>& typed = (*answer).*value;
    if (!typed) return std::nullopt;
    const TFieldProblem problem = check(*typed);
    // An empty problem text means the value was accepted. With a bad and then a good value
    // scripted, the first goes to FRefusals and the second is returned.
    if (problem.text.empty()) return typed;
    FRefusals.push_back(problem);
  }
  // Reached when Take has already reported a failure, for instance when the script ends after a
  // refused value.
  return std::nullopt;
}

std::optional<TChipPlace> TScriptedDialogs::ChooseChipPlace(const TChipPlace&, const std::vector<TI2cBus>& buses,
                                                            const TValueCheck<TChipPlace>& check) {
  // Replaces the previous list, and does so even if no answer is scripted.
  FOfferedBuses = buses;
  return Checked(TDialog::ChipPlace, &TAnswer::place, check);
}

std::optional<std::string> TScriptedDialogs::ChooseLogFile() {
  const std::optional<TAnswer> answer = Take(TDialog::LogFile, "");
  return answer ? answer->file : std::nullopt;
}


std::optional<TWriteProtectSetting> TScriptedDialogs::ChooseWriteProtectLine(
    const TWriteProtectSetting&, const TValueCheck<TWriteProtectSetting>& check) {
  return Checked(TDialog::WriteProtectLine, &TAnswer::line, check);
}

std::optional<TProductionSettings> TScriptedDialogs::ChooseProductionSettings(
    const TProductionSettings&, const TValueCheck<TProductionSettings>& check) {
  return Checked(TDialog::Production, &TAnswer::production, check);
}

std::optional<std::string> TScriptedDialogs::ChooseFile(TFileChoice choice) {
  const std::optional<TAnswer> answer = Take(FileDialog(choice), "");
  return answer ? answer->file : std::nullopt;
}
