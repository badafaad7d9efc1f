// The pages under the menu: the Buffer page's dump, the atom pages filled from a
// decoded image, and the Vendor page's boxes that a new image is built from.
#pragma once

#include <gtkmm.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "atom_decoder.h"
#include "atom_list_view.h"
#include "atom_page_texts.h"
#include "gpio_page_inputs.h"
#include "layout_scale.h"
#include "memo.h"
#include "pins_page.h"
#include "vendor_inputs.h"

// What the pages show, taken at once: a dump lets other commands run, and they
// may give the controller a new image or new atoms meanwhile.
struct TShownImage {
  std::shared_ptr<const TEpromBuffer> image;
  TDecodedImage decoded;
};

// Trackable: the atom list's selection is connected to it, and the list outlives it.
class TAtomPages : public sigc::trackable {
 public:
  TAtomPages(const Glib::RefPtr<Gtk::Builder>& builder, const TLayoutScale& scale);

  // Shows bytes from the chip or a file in a box, whatever their encoding.
  static void ShowText(Gtk::Entry& box, const std::string& bytes);

  // The whole image in the Buffer page.
  void ShowBuffer(const TShownImage& shown);
  // Every atom page the decoded image has, filled.
  void ShowAtoms(const TShownImage& shown);
  // "Init atoms": the Vendor page alone, with a new board's defaults.
  void ShowNewBoard();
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

  Gtk::Button& NewUuidButton() { return FNewUuid; }
  // The custom atom the Custom page shows, numbered as the edits number them.
  static constexpr size_t ShownCustom = 0;

 private:
  void MarkUuidPending(bool pending);
  // What the typed boxes hold now is what the pages put there.
  void NoteTypedBoxes();
  void ShowSelectedAtom();
  // The pin editor's "Set": the chosen pin's box shows the byte of its function and pull.
  void SetChosenPin();
  // The GPIO page on display with Set GPIO at that pin and its settings, as a
  // click on the Pins page asks.
  void OpenSetGpio(int gpio);

  Gtk::Notebook& FNotebook;
  Gtk::Widget &FBufferPage, &FHeaderPage, &FVendorPage, &FGpioPage, &FCustomPage, &FAtomsPage;
  TMemo &FDump, &FCustom, &FAtomData, &FProblems;
  TAtomListView& FAtoms;
  Gtk::Label& FLayout;
  Gtk::Button& FNewUuid;
  Gtk::Entry &FUuid, &FProductId, &FProductVer, &FVendor, &FProduct, &FCurrentSupply, &FOverlayName;
  std::array<Gtk::Entry*, 3> FVendorRow;
  // The boxes a user types a new board's values into, and what the pages last put in them.
  std::array<Gtk::Entry*, 6> FTypedBoxes;
  std::array<std::string, 6> FTypedShown;
  // The boxes a decode fills, each with its text; the Custom page's apart, filled
  // only when the image has a custom atom.
  std::vector<std::pair<Gtk::Entry*, std::string TAtomPageTexts::*>> FBoxes, FCustomBoxes;
  std::array<Gtk::Entry*, GpioPinCount> FPins;
  Gtk::Entry &FGpioBank, &FGpioPower;
  Gtk::ComboBoxText &FGpioPin, &FGpioFunction, &FGpioPull;
  std::unique_ptr<TPinsPage> FPinsPage;  // made once the GPIO boxes are found
  TShownImage FAtomsShown;  // what the Atoms page lists
};
