/*
 * Keeps a drawing of the header in step with the GPIO page's boxes. Nothing is drawn until the
 * page is first mapped; Build then makes the widgets, and from there on a changed box or a new
 * bank 1 leads to Refresh, which recomputes everything from the boxes and FBank1. A non-null
 * FDrawing is the sign that the page is built.
 */
#include "pins_page.h"

#include "gpio_page_inputs.h"
#include "header_drawing.h"
#include "joined_lines.h"

TPinsPage::TPinsPage(Gtk::Notebook& pages, Gtk::Widget& gpioPage, const TPinBoxes& boxes,
                     std::function<void(int gpio)> setGpio)
    : FPage(*Gtk::manage(new Gtk::ScrolledWindow)), FBoxes(boxes), FSetGpio(std::move(setGpio)) {
  FPage.set_name("tsPins");
  pages.insert_page(FPage, "Pins", pages.page_num(gpioPage) + 1);
  // The show and hide signals report only later changes, so the present state is copied first.
  FPage.set_visible(gpioPage.get_visible());
  // Tracked: the window hides its pages while it is destroyed, after this page's owner.
  gpioPage.signal_show().connect(sigc::track_obj([this] { FPage.show(); }, *this));
  gpioPage.signal_hide().connect(sigc::track_obj([this] { FPage.hide(); }, *this));
  FPage.signal_map().connect(sigc::track_obj(
      [this] {
        if (FDrawing == nullptr) Build();
      },
      *this));
  for (Gtk::Entry* box : FBoxes)
    box->signal_changed().connect(sigc::track_obj(
        [this] {
          if (FDrawing != nullptr) Refresh();
        },
        *this));
}

void TPinsPage::ShowBank1(const std::optional<TBank1Bytes>& bank1) {
  // Stored even before the page is built; the Refresh at the end of Build then picks it up.
  FBank1 = bank1;
  if (FDrawing != nullptr) Refresh();
}

void TPinsPage::Build() {
  auto& column = *Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  FDrawing = Gtk::manage(new THeaderDrawing(FSetGpio));
  FDrawing->set_halign(Gtk::ALIGN_START);
  FBank1List = Gtk::manage(new Gtk::Label);
  FBank1List->set_name("lBank1Pins");
  FBank1List->set_halign(Gtk::ALIGN_START);
  FBank1List->set_margin_start(4);
  FBank1List->set_margin_bottom(4);
  FBank1List->set_selectable(true);
  FBank1List->set_line_wrap(true);
  column.pack_start(*FDrawing, Gtk::PACK_SHRINK);
  column.pack_start(*FBank1List, Gtk::PACK_SHRINK);
  FPage.add(column);
  // Must come before Refresh, which hides the bank 1 list when there is no bank 1; show_all
  // afterwards would bring it back.
  column.show_all();
  Refresh();
}

void TPinsPage::Refresh() {
  TBank0Bytes bank0;
  for (size_t gpio = 0; gpio < FBoxes.size(); ++gpio) bank0[gpio] = GpioBoxByte(FBoxes[gpio]->get_text().raw());
  FDrawing->Show(HeaderPinFaces(bank0));
  FDrawing->get_accessible()->set_description(HeaderPinsDescription(bank0, FBank1));
  FBank1List->set_visible(FBank1.has_value());
  if (!FBank1) return;
  std::vector<std::string> lines = Bank1PinLines(*FBank1);
  // Tested before the heading goes in, as the list is never empty after that.
  if (lines.empty()) lines.push_back("no pin used");
  lines.insert(lines.begin(), "Bank 1, GPIO 28–45 (no header pin):");
  FBank1List->set_text(JoinedLines(lines));
}
