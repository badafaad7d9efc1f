// Dialogs that answer from a script instead of a person. A dialog that appears
// without a scripted answer, or in another order, fails the running test, and
// so do answers left over when the double goes away.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"

class TScriptedDialogs : public TDialogs {
 public:
  ~TScriptedDialogs() override;

  // Answers for the dialogs to come, in the order they are expected. A box on
  // screen runs the main loop: whileShown stands for what happens meanwhile.
  void AnswerMessage(TMsgButton button, std::function<void()> whileShown = {});
  void AnswerOpenFile(std::optional<std::string> file);
  void AnswerSaveFile(std::optional<std::string> file);
  void AnswerChipPlace(std::optional<TChipPlace> place);
  void AnswerLogFile(std::optional<std::string> file);
  void AnswerWriteProtectLine(std::optional<TWriteProtectSetting> line);
  void AnswerProductionSettings(std::optional<TProductionSettings> settings);
  void AnswerFile(TFileChoice choice, std::optional<std::string> file);

  // Every message box shown so far.
  const std::vector<TMessage>& Messages() const { return FMessages; }
  // The devices the last chip place dialog offered.
  const std::vector<TI2cBus>& OfferedBuses() const { return FOfferedBuses; }
  int AboutBoxes() const { return FAboutBoxes; }
  // What a settings dialog refused, each said inside it while it stayed open.
  const std::vector<TFieldProblem>& Refusals() const { return FRefusals; }

  TMsgButton ShowMessage(const TMessage& message) override;
  std::optional<std::string> ChooseOpenFile() override;
  std::optional<std::string> ChooseSaveFile() override;
  std::optional<TChipPlace> ChooseChipPlace(const TChipPlace& current, const std::vector<TI2cBus>& buses,
                                            const TValueCheck<TChipPlace>& check) override;
  std::optional<TWriteProtectSetting> ChooseWriteProtectLine(const TWriteProtectSetting& current,
                                                             const TValueCheck<TWriteProtectSetting>& check) override;
  std::optional<TProductionSettings> ChooseProductionSettings(const TProductionSettings& current,
                                                              const TValueCheck<TProductionSettings>& check) override;
  std::optional<std::string> ChooseLogFile() override;
  std::optional<std::string> ChooseFile(TFileChoice choice) override;
  void ShowAbout() override { ++FAboutBoxes; }

 private:
  enum class TDialog {
    Message, OpenFile, SaveFile, ChipPlace, LogFile, ImportSettings, ExportSettings, CustomData,
    WriteProtectLine, Production
  };
  struct TAnswer {
    TDialog dialog;
    TMsgButton button = TMsgButton::Closed;
    std::optional<std::string> file;
    std::optional<TChipPlace> place;
    std::optional<TWriteProtectSetting> line;
    std::optional<TProductionSettings> production;
    std::function<void()> whileShown;
  };
  static TDialog FileDialog(TFileChoice choice);
  // The next answer if it is for this dialog; a test failure otherwise.
  std::optional<TAnswer> Take(TDialog dialog, const std::string& what);
  // The first scripted value check takes, refusals kept; nothing when cancelled.
  template <class TValue>
  std::optional<TValue> Checked(TDialog dialog, std::optional<TValue> TAnswer::*value, const TValueCheck<TValue>& check);

  std::deque<TAnswer> FAnswers;
  std::vector<TMessage> FMessages;
  std::vector<TI2cBus> FOfferedBuses;
  std::vector<TFieldProblem> FRefusals;
  int FAboutBoxes = 0;
};
