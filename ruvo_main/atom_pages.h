// The pages under the menu: the Buffer page's dump, the atom pages filled from a
// decoded image, and the Vendor page's boxes that a new image is built from. The
// Buffer, Header and Vendor pages come with the window; the GPIO page (with the
// Pins page beside it), the Custom and the Atoms pages are built the first time
// an image needs them, so that the window starts sooner.
#pragma once

#include <gtkmm.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "atom_page_texts.h"
#include "atoms_page.h"
#include "custom_page.h"
#include "gpio_page.h"
#include "layout_scale.h"
#include "memo.h"
#include "pins_page.h"
#include "shown_image.h"
#include "vendor_inputs.h"

class TAtomPages {
 public:
  TAtomPages(const Glib::RefPtr<Gtk::Builder>& builder, const TLayoutScale& scale, TCustomCommands customCommands);

  // The whole image in the Buffer page.
  void ShowBuffer(const TShownImage& shown);
  // Every atom page the decoded image has, filled.
  void ShowAtoms(const TShownImage& shown);
  // "Init atoms": the Vendor page alone, with a new board's defaults for an image of that layout.
  void ShowNewBoard(TImageLayout layout);
  // Another layout chosen: a new board's Vendor page says what it carries.
  void LayoutChosen(TImageLayout layout);
  // The UUID box shows a UUID that is not in the image yet.
  void ShowPendingUuid(const std::string& uuid);
  // The Vendor page's box of that widget name on display with the focus, as a refusal names it.
  void FocusVendorBox(const std::string& field);
  // A box of the Vendor page holds other than what the pages last put there.
  bool VendorPageTyped() const;
  // The Vendor page's values, checked.
  std::variant<TVendorInputs, TInputRefusal> ReadVendorPage() const;
  // The GPIO page's map, checked; nothing while the page is hidden, as after
  // "Init atoms" or for an image without a map, so that Validate builds an all-zero one.
  std::variant<std::optional<TGpioSettings>, TInputRefusal> ReadGpioPage() const;
  // The Custom page's buttons, locked while a chip job runs.
  void SetCustomCommandsSensitive(bool sensitive);

  Gtk::Button& NewUuidButton() { return FNewUuid; }

 private:
  void MarkUuidPending(bool pending);
  // The Vendor page's line that a HAT+ carries no GPIO map, shown for that layout.
  void ShowLayoutNote(TImageLayout layout);
  // What the typed boxes hold now is what the pages put there.
  void NoteTypedBoxes();
  // The pages built when first needed, each put in its place among the tabs.
  TGpioPage& Gpio();
  // The page of the image's custom atom of that number (from 0), and the ones before it.
  TCustomPage& Custom(size_t custom);
  TAtomsPage& Atoms();

  TLayoutScale FScale;
  TCustomCommands FCustomCommands;
  bool FCustomCommandsSensitive = true;
  Gtk::Notebook& FNotebook;
  Gtk::Widget &FBufferPage, &FHeaderPage, &FVendorPage;
  TMemo& FDump;
  Gtk::Button& FNewUuid;
  Gtk::Entry &FUuid, &FProductId, &FProductVer, &FVendor, &FProduct, &FCurrentSupply, &FOverlayName;
  std::array<Gtk::Entry*, 3> FVendorRow;
  Gtk::Label& FNoGpioMap;
  bool FNewBoard = false;  // the Vendor page holds Init atoms' values, not a decoded image's
  // The boxes a user types a new board's values into, and what the pages last put in them.
  std::array<Gtk::Entry*, 6> FTypedBoxes;
  std::array<std::string, 6> FTypedShown;
  // The Header and Vendor boxes a decode fills, each with its text.
  std::vector<std::pair<Gtk::Entry*, std::string TAtomPageTexts::*>> FBoxes;
  std::unique_ptr<TGpioPage> FGpio;
  std::unique_ptr<TPinsPage> FPinsPage;  // made with the GPIO page, whose boxes it draws
  std::vector<std::unique_ptr<TCustomPage>> FCustoms;
  std::unique_ptr<TAtomsPage> FAtoms;
};
