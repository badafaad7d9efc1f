// The dialogs on screen: GTK message boxes and file choosers over the main window.
#pragma once

#include <gtkmm.h>

#include <memory>

#include "dialogs.h"

class TGtkDialogs : public TDialogs {
 public:
  explicit TGtkDialogs(Gtk::Window& owner);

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
  void ShowAbout() override;

 private:
  // Made on first use: a file chooser is costly to build and would hold back the window's first frame.
  Gtk::FileChooserDialog& OpenChooser();
  Gtk::FileChooserDialog& SaveChooser();

  Gtk::Window& FOwner;
  std::unique_ptr<Gtk::FileChooserDialog> odFile;
  std::unique_ptr<Gtk::FileChooserDialog> sdFile;
};
