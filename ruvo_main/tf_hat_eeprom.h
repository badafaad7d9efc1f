// The main window: menu, the five pages, and the controller it owns.
#pragma once

#include <gtkmm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dialogs.h"
#include "hat_eeprom_ctlr.h"
#include "layout_scale.h"
#include "memo.h"

// Where the window gets its chip and its dialogs; tests put doubles here.
struct TWindowSeams {
  static std::unique_ptr<THat_eeprom_ctlr> OpenChip(TEpromCapacity capacity);
  static std::unique_ptr<TDialogs> OpenGtkDialogs(Gtk::Window& owner);

  std::function<std::unique_ptr<THat_eeprom_ctlr>(TEpromCapacity)> makeCtlr = OpenChip;
  std::function<std::unique_ptr<TDialogs>(Gtk::Window& owner)> makeDialogs = OpenGtkDialogs;
};

class TfHatEeprom : public Gtk::ApplicationWindow {
 public:
  explicit TfHatEeprom(TWindowSeams seams = {});

  // Dumps image[from..to] of the controller's current image into the memo.
  void DumpBytes(TMemo& memo, uint32_t from, uint32_t to);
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

  // Menu handlers.
  void ConnectCommands();
  void miQuitClick();
  void miCapacityClick(TEpromCapacity capacity);
  bool on_delete_event(GdkEventAny* event) override;
  void miOpenClick();
  void miSaveClick();
  void miLoadClick();
  void miFlashClick();
  void miBlankClick();
  void miInitAtomsClick();
  void miValidateAtomClick();
  void bNewUUIDClick();
  void RefreshBuffer();
  void ShowAtoms();
  // Shows the controller's last error, if any, with its detail; true when it did.
  bool ReportFailure();

  TWindowSeams FSeams;
  TLayoutScale FScale;
  std::unique_ptr<THat_eeprom_ctlr> FCtlr;
  std::unique_ptr<TDialogs> FDialogs;
  std::array<Gtk::Entry*, GpioPinCount> FGPIOEdits{};

  Gtk::Box FClient{Gtk::ORIENTATION_VERTICAL};

  // Menu.
  Gtk::MenuBar hexMenu;
  Gtk::MenuItem miFile{"File"}, miEeprom{"Eeprom"}, miAtoms{"Atoms"}, miSettings{"Settings"};
  Gtk::Menu FFileMenu, FEepromMenu, FAtomsMenu, FSettingsMenu;
  Gtk::MenuItem miOpen{"Open file"}, miSave{"Save to file"}, miQuit{"Quit"};
  Gtk::MenuItem miLoad{"Load Eeprom"}, miFlash{"Flash Eeprom"}, miBlank{"Blank Eeprom"};
  Gtk::MenuItem miInitAtoms{"Init atoms"}, miValidateAtom{"Validate"};
  Gtk::RadioMenuItem::Group FCapacityGroup;
  Gtk::RadioMenuItem miC16{FCapacityGroup, "24C16"}, miC32{FCapacityGroup, "24C32"}, miC64{FCapacityGroup, "24C64"},
      miC128{FCapacityGroup, "24C128"}, miC256{FCapacityGroup, "24c256"};

  // Pages.
  Gtk::Notebook pcDatas;
  Gtk::Box tsBuffer;
  Gtk::Fixed tsHeader, tsVendor, tsGPIO, tsCustom;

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
};
