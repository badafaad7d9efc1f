// The main window: the menus and the pages over the controller it owns. Its
// widgets come from main_window.ui. What the commands do is in parts of their
// own, free of the toolkit: the file commands, the chip commands, the job and
// quit state; the window asks them, runs their jobs and draws what they leave.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "atom_pages.h"
#include "box_text.h"
#include "chip_commands.h"
#include "chip_job_runner.h"
#include "chip_tasks.h"
#include "command_outcome.h"
#include "dialogs.h"
#include "file_commands.h"
#include "gpio_lines.h"
#include "hat_eeprom_ctlr.h"
#include "image_state.h"
#include "job_quit_state.h"
#include "layout_scale.h"
#include "memo.h"
#include "production_run.h"
#include "production_panel.h"
#include "start_options.h"
#include "station_window.h"
#include "zorvane_settings.h"

// Where the window gets its chip, its dialogs and its GPIO lines; tests put doubles here.
struct TWindowSeams {
  static std::unique_ptr<THat_eeprom_ctlr> OpenChip(TEpromCapacity capacity, const TChipPlace& place);
  static std::unique_ptr<TDialogs> OpenGtkDialogs(Gtk::Window& owner);

  std::function<std::unique_ptr<THat_eeprom_ctlr>(TEpromCapacity, const TChipPlace&)> makeCtlr = OpenChip;
  std::function<std::unique_ptr<TDialogs>(Gtk::Window& owner)> makeDialogs = OpenGtkDialogs;
  std::shared_ptr<TGpioLines> gpio = LinuxGpioLines();  // the write-protect line's
  TSystemRoot root;  // where the system's files are read: the buses and their adapters
};

class TfHatEeprom : public Gtk::ApplicationWindow {
 public:
  // A new main window, not yet shown, on the default screen.
  static std::unique_ptr<TfHatEeprom> Create(TWindowSeams seams = {}, TStartOptions options = {});
  // Called by the builder, through Create.
  TfHatEeprom(BaseObjectType* window, const Glib::RefPtr<Gtk::Builder>& builder, const TLayoutScale& scale,
              TWindowSeams seams, TStartOptions options);

  // Dumps image[from..to] of the controller's current image into the memo.
  void DumpBytes(TMemo& memo, uint32_t from, uint32_t to);
  // A chip job is running: the chip commands are insensitive, progress is on show.
  bool JobRunning() const { return FJobState.JobRunning(); }
  // Shows bytes from the chip or a file in a box, whatever their encoding.
  static void ShowText(Gtk::Entry& box, const std::string& bytes) { ShowBoxText(box, bytes); }

 private:
  void FormCreate();
  void ConnectCommands(const Glib::RefPtr<Gtk::Builder>& builder);
  // The Settings menu's marks follow what was remembered; then its items are connected.
  void ConnectSettings(const Glib::RefPtr<Gtk::Builder>& builder);

  // Menu handlers.
  void miQuitClick();
  void miCapacityClick(TEpromCapacity capacity);
  void miLayoutClick(TImageLayout layout);
  void miPageSizeClick(TPageSize size);
  void miI2cDeviceClick();
  void miWriteProtectLineClick();
  void miProductionClick();
  // Help > Check the connection…: the way to the chip, step by step.
  void miCheckConnectionClick();
  // Help > Check the Pi…: what the firmware read at boot against the chip, read in a job.
  void miCheckPiClick();
  void miAboutClick();
  bool on_delete_event(GdkEventAny* event) override;
  void miOpenClick();
  void miSaveClick();
  void miImportSettingsClick();
  void miExportSettingsClick();
  void miLoadClick();
  void miFlashClick();
  void miVerifyClick();
  void miBlankClick();
  void miProgramNextClick();
  void miStationClick();
  // The run for the image on screen as the settings say, after the questions a
  // run's first board asks; nothing when refused or not wanted (said in a box).
  // serials: where scanned serials come from, for a run set to take them.
  std::shared_ptr<TProductionRun> OpenRunForScreen(bool waitForBoard, std::shared_ptr<TScannedSerials> serials);
  void miInitAtomsClick();
  void miValidateAtomClick();
  void miDecodeImageClick();
  void bNewUUIDClick();
  void bCancelClick();
  // custom: the custom atom of the page whose button was clicked, from 0.
  void bReplaceCustomClick(size_t custom);
  void bAddCustomClick();
  void bRemoveCustomClick(size_t custom);
  // The bytes of a file the user chooses for a custom atom; nothing when cancelled or unread.
  std::optional<std::vector<uint8_t>> ChooseCustomData();
  // The edit applied and the new image shown, or the refusal in a box.
  void ApplyEdit(const TImageEdit& edit);

  TShownImage Snapshot() const;
  // The pages a command left to draw, then its boxes over them.
  void ShowOutcome(const TCommandOutcome& outcome);
  // The pages of a decode, then one box when the image has problems or no header.
  void ShowDecodedImage();
  // Shows the controller's last error, if any, with its detail; true when it did.
  bool ReportFailure();
  // Reads the Vendor page and builds the new image from it, after asking when the
  // current image holds what the new one will not; false when nothing was built.
  bool BuildFromVendorPage();

  // Chip jobs: the work runs on a worker thread and returns what the main thread
  // then does with its outcome.
  using TJobResult = std::function<void()>;
  void StartJob(TJobKind kind, std::function<TJobResult(TChipJob& job)> work);
  // A chip command's job, when it has one; its outcome is shown when it ends.
  void StartJob(const std::optional<TChipJobPlan>& plan);
  void ShowJobProgress(const TJobProgress& progress);
  bool ConfirmForJob(const std::string& question);
  bool ConfirmJobWrites(const TWriteTally& planned);
  void JobFinished();
  void ReportJobResult();
  void BoardFinished(const TBoardOutcome& board, const TProductionCounts& counts);
  void SetChipCommandsSensitive(bool sensitive);
  // Asks whether to stop a running job; true when the program may end now.
  bool MayQuit();

  // Remembers the settings, and asks again before the next board; a failure to
  // write them is said on stderr only.
  void SaveSettings();

  TWindowSeams FSeams;
  TStartOptions FOptions;
  TSettings FSettings;
  TLayoutScale FScale;
  std::unique_ptr<THat_eeprom_ctlr> FCtlr;
  std::unique_ptr<TDialogs> FDialogs;
  TImageState FImage;
  std::unique_ptr<TFileCommands> FFileCmds;
  std::unique_ptr<TChipCommands> FChipCmds;  // a job's result uses it: the runner, below, ends the job first

  TAtomPages FPages;
  // Right of the menu: what the last command or board came to.
  Gtk::Label& lStatus;
  TProductionPanel FProduction;
  // What the last board was given: programming it again needs no question,
  // and goes on in the same run.
  TEpromBuffer FLastBoardImage;
  std::shared_ptr<TProductionRun> FProductionRun;
  // What a running chip job shows, right of the menu.
  Gtk::ProgressBar& pbJob;
  Gtk::Button& bCancel;
  // Locked while a chip job runs.
  std::vector<Gtk::Widget*> FChipCommands;

  TJobQuitState FJobState;
  bool FAskingToLose = false;  // the question before quitting over changes is on screen
  std::shared_ptr<TJobResult> FJobResult;  // what the running or ended job left
  TChipJobRunner FRunner;
  // The station view while it is open; it stops its run before the window goes.
  std::unique_ptr<TStationWindow> FStation;
};
