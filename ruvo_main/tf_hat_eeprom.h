// The main window: menu, the pages, and the controller it owns.
#pragma once

#include <gtkmm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "atom_list_view.h"
#include "chip_job_runner.h"
#include "chip_tasks.h"
#include "dialogs.h"
#include "hat_eeprom_ctlr.h"
#include "layout_scale.h"
#include "memo.h"
#include "program_board.h"
#include "start_options.h"
#include "zorvane_settings.h"

// Where the window gets its chip and its dialogs; tests put doubles here.
struct TWindowSeams {
  static std::unique_ptr<THat_eeprom_ctlr> OpenChip(TEpromCapacity capacity, const TChipPlace& place);
  static std::unique_ptr<TDialogs> OpenGtkDialogs(Gtk::Window& owner);

  std::function<std::unique_ptr<THat_eeprom_ctlr>(TEpromCapacity, const TChipPlace&)> makeCtlr = OpenChip;
  std::function<std::unique_ptr<TDialogs>(Gtk::Window& owner)> makeDialogs = OpenGtkDialogs;
};

class TfHatEeprom : public Gtk::ApplicationWindow {
 public:
  explicit TfHatEeprom(TWindowSeams seams = {}, TStartOptions options = {});

  // Dumps image[from..to] of the controller's current image into the memo.
  void DumpBytes(TMemo& memo, uint32_t from, uint32_t to);
  // A chip job is running: the chip commands are insensitive, progress is on show.
  bool JobRunning() const { return FRunner.Running(); }
  // Shows bytes from the chip or a file in a box, whatever their encoding.
  static void ShowText(Gtk::Entry& box, const std::string& bytes);

 private:
  void FormCreate();
  void BuildMenu();
  void BuildPages();
  void BuildBufferPage();
  void BuildHeaderPage();
  void BuildVendorPage();
  void BuildGPIOPage();
  void BuildCustomPage();
  void BuildAtomsPage();

  // Menu handlers.
  void ConnectCommands();
  void miQuitClick();
  void miCapacityClick(TEpromCapacity capacity);
  void miLayoutClick(TImageLayout layout);
  void miI2cDeviceClick();
  void miAboutClick();
  bool on_delete_event(GdkEventAny* event) override;
  void miOpenClick();
  void miSaveClick();
  void miLoadClick();
  void miFlashClick();
  void miBlankClick();
  void miProgramNextClick();
  void miInitAtomsClick();
  void miValidateAtomClick();
  void miDecodeImageClick();
  void bNewUUIDClick();
  void bCancelClick();

  // What the pages show, taken at once: a dump lets other commands run, and they
  // may give the controller a new image or new atoms meanwhile.
  struct TShownImage {
    std::shared_ptr<const TEpromBuffer> image;
    TDecodedImage decoded;
  };
  TShownImage Snapshot() const;
  void RefreshBuffer(const TShownImage& shown);
  void ShowAtoms(const TShownImage& shown);
  // The pages of a decode, then one box when the image has problems or no header.
  void ShowDecodedImage();
  void ShowSelectedAtom();
  // The UUID box shows a UUID that is not in the image yet, or the image's own.
  void MarkUuidPending(bool pending);
  // Shows the controller's last error, if any, with its detail; true when it did.
  bool ReportFailure();
  // Shows what the last file load had to say short of failing.
  void ReportWarnings();
  // Reads the Vendor page and builds the new image from it, after asking when the
  // current image holds what the new one will not; false when nothing was built.
  bool BuildFromVendorPage();

  // Chip jobs: the work runs on a worker thread and returns what the main thread
  // then does with its outcome.
  using TJobResult = std::function<void()>;
  void StartJob(TJobKind kind, std::function<TJobResult(TChipJob& job)> work);
  void ShowJobProgress(const TJobProgress& progress);
  bool ConfirmForJob(const std::string& question);
  void JobFinished();
  void ReportJobResult();
  void LoadFinished(const TReadOutcome& read);
  void WriteFinished(const char* message, const TWriteOutcome& outcome);
  void BoardFinished(const TBoardOutcome& board);
  void SetChipCommandsSensitive(bool sensitive);
  // The status beside the menu; its tooltip holds it whole.
  void ShowStatus(const std::string& text);
  // Asks whether to stop a running job; true when the program may end now.
  bool MayQuit();

  // Remembers the settings; a failure to write them is said on stderr only.
  void SaveSettings();

  TWindowSeams FSeams;
  TStartOptions FOptions;
  TSettings FSettings;
  TLayoutScale FScale;
  std::unique_ptr<THat_eeprom_ctlr> FCtlr;
  std::unique_ptr<TDialogs> FDialogs;
  std::array<Gtk::Entry*, GpioPinCount> FGPIOEdits{};

  TChipJobRunner FRunner;
  TJobKind FJobKind = TJobKind::Load;
  std::shared_ptr<TJobResult> FJobResult;  // what the running or ended job left
  bool FAskingToQuit = false;      // the quit question is on screen
  bool FResultWaiting = false;     // a job ended while it was
  bool FAskingForJob = false;      // a job's own question is on screen
  unsigned FBoardsProgrammed = 0;  // by "Program next board", in this run
  TShownImage FAtomsShown;         // what the Atoms page lists

  Gtk::Box FClient{Gtk::ORIENTATION_VERTICAL};

  // Menu, and beside it what a running job shows.
  Gtk::Box FMenuRow{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::MenuBar hexMenu;
  Glib::RefPtr<Gtk::AccelGroup> FAccelerators = Gtk::AccelGroup::create();
  Gtk::MenuItem miFile{"_File", true}, miEeprom{"_Eeprom", true}, miAtoms{"_Atoms", true},
      miSettings{"_Settings", true}, miHelp{"_Help", true};
  Gtk::Menu FFileMenu, FEepromMenu, FAtomsMenu, FSettingsMenu, FHelpMenu;
  Gtk::MenuItem miOpen{"Open file"}, miSave{"Save to file"}, miQuit{"Quit"};
  Gtk::MenuItem miLoad{"Load Eeprom"}, miFlash{"Flash Eeprom"}, miBlank{"Blank Eeprom"},
      miProgramNext{"Program next board"};
  Gtk::MenuItem miInitAtoms{"Init atoms"}, miValidateAtom{"Validate"}, miDecodeImage{"Decode image"};
  Gtk::RadioMenuItem::Group FCapacityGroup;
  Gtk::RadioMenuItem miC16{FCapacityGroup, "24C16"}, miC32{FCapacityGroup, "24C32"}, miC64{FCapacityGroup, "24C64"},
      miC128{FCapacityGroup, "24C128"}, miC256{FCapacityGroup, "24c256"};
  Gtk::SeparatorMenuItem FLayoutSeparator, FDeviceSeparator;
  Gtk::RadioMenuItem::Group FLayoutGroup;
  Gtk::RadioMenuItem miLayoutClassic{FLayoutGroup, "Classic layout"}, miLayoutHat{FLayoutGroup, "HAT layout"},
      miLayoutHatPlus{FLayoutGroup, "HAT+ layout"};
  Gtk::MenuItem miI2cDevice{"I2C device…"};
  Gtk::MenuItem miAbout{"About Zorvane"};

  Gtk::Label lStatus;
  Gtk::ProgressBar pbJob;
  Gtk::Button bCancel{"Cancel"};

  // Pages.
  Gtk::Notebook pcDatas;
  Gtk::Box tsBuffer;
  Gtk::Fixed tsHeader, tsVendor, tsGPIO, tsCustom;
  Gtk::Box tsAtoms{Gtk::ORIENTATION_VERTICAL};

  // Buffer page.
  Gtk::ScrolledWindow FDumpScroll;
  TMemo mDump;

  // Header page.
  Gtk::Label Label1, Label3, LabelNum, LabelNum1;
  Gtk::Entry eRPi, eVersion, eNumAtoms, eELen;

  // Vendor page.
  Gtk::Label Label2, Label4, Label5, Label6, Label7, LabelNum2, LabelNum3, LabelNum4;
  Gtk::Entry eUUID, eProductID, eProductVer, eVendor, eProduct, eaVendorNo, eaVendorLen, eaVendorCRC;
  Gtk::Button bNewUUID{"New UUID"};

  // GPIO page.
  Gtk::Label Label8, Label9, lGPIO0, lGPIO1, lGPIO2, lGPIO3, LabelNum5, LabelNum6, LabelNum7;
  Gtk::Entry eaGPIOBank, eaGPIOPower, eaGPIONo, eaGPIOLen, eaGPIOCRC;
  std::array<Gtk::Entry, GpioPinCount> eaGPIO;

  // Custom page.
  Gtk::ScrolledWindow FCustomScroll;
  TMemo mCustom;
  Gtk::Label LabelNum8, LabelNum9, LabelNum10;
  Gtk::Entry eaCustomNo, eaCustomLen, eaCustomCRC;

  // Atoms page: the layout, every atom, the selected atom's data, the problems.
  Gtk::Label lLayout;
  Gtk::ScrolledWindow FAtomsScroll, FAtomDataScroll, FProblemsScroll;
  TAtomListView tvAtoms;
  TMemo mAtomData, mProblems;
};
