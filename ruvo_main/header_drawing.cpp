/*
 * Draws the pin faces as two columns of pads with a legend, and turns pointer positions back into
 * pins for clicks and tooltips. Measure derives the sizes from the widget's font and keeps them in
 * fields that drawing and hit testing share, so a change to the layout has to reach PadOf, on_draw
 * and PinAt alike. A face's index in FFaces sets its place: index 0 is pin 1, and even indexes
 * stand on the left.
 */
#include "header_drawing.h"

#include <algorithm>

namespace {
struct TColour {
  double r, g, b;
  bool lightNumber;  // a dark pad takes a white number
};

// Pads and legend both take their colour here, so they match; a value outside the enum comes out
// white.
TColour ColourOf(TPinLook look) {
  switch (look) {
    case TPinLook::Input:
      return {0.40, 0.62, 0.95, false};
    case TPinLook::Output:
      return {0.35, 0.78, 0.40, false};
    case TPinLook::Alt:
      return {0.74, 0.55, 0.92, false};
    case TPinLook::Free:
      return {0.86, 0.86, 0.86, false};
    case TPinLook::IdEeprom:
      return {0.98, 0.82, 0.25, false};
    case TPinLook::Power:
      return {0.85, 0.20, 0.18, true};
    case TPinLook::Ground:
      return {0.20, 0.20, 0.20, true};
    case TPinLook::NoByte:
      return {1.00, 0.58, 0.10, false};
  }
  return {1, 1, 1, false};
}

constexpr int Rows = HeaderPinCount / 2;
}  // namespace

// Until Show is called, the empty bytes make each GPIO pin read as a box without a byte. setGpio
// must hold a function, since a click calls it directly.
THeaderDrawing::THeaderDrawing(std::function<void(int gpio)> setGpio)
    : FSetGpio(std::move(setGpio)), FFaces(HeaderPinFaces({})) {
  set_name("daPins");
  // A Tab stop, so that a screen reader reaches the picture and reads its description.
  set_can_focus(true);
  // A drawing area gets no button presses unless it asks for them.
  add_events(Gdk::BUTTON_PRESS_MASK);
  set_has_tooltip(true);
  signal_query_tooltip().connect(sigc::mem_fun(*this, &THeaderDrawing::TipAt));
  get_accessible()->set_name("GPIO header");
  Measure();
}

// Faces must come in header order. The sizes stay, since Measure works from sample texts and not
// from these labels.
void THeaderDrawing::Show(const std::array<TPinFace, HeaderPinCount>& faces) {
  FFaces = faces;
  queue_draw();
}

void THeaderDrawing::on_style_updated() {
  Gtk::DrawingArea::on_style_updated();
  Measure();
}

bool THeaderDrawing::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (has_focus())
    get_style_context()->render_focus(cr, 0, 0, get_allocated_width(), get_allocated_height());
  const Gdk::RGBA text = get_style_context()->get_color(get_state_flags());
  for (size_t i = 0; i < FFaces.size(); ++i) {
    const TPinFace& face = FFaces[i];
    const Gdk::Rectangle pad = PadOf(static_cast<int>(i) + 1);
    DrawPad(cr, pad, face.look, face.pin.number == 1, std::to_string(face.pin.number));
    const auto label = create_pango_layout(face.label);
    int width = 0, height = 0;
    label->get_pixel_size(width, height);
    const bool left = i % 2 == 0;
    // A left label ends FGap before its pad, so its start depends on its width; right labels share
    // one start.
    const int x = left ? FPadLeft - FGap - width : FPadRight + FPad + FGap;
    Gdk::Cairo::set_source_rgba(cr, text);
    cr->move_to(x, pad.get_y() + (FPad - height) / 2);
    label->show_in_cairo_context(cr);
  }
  for (size_t i = 0; i < PinLooks.size(); ++i) {
    const int y = FMargin + static_cast<int>(i) * FRow + (FRow - FPad) / 2;
    DrawPad(cr, Gdk::Rectangle(FLegendLeft, y, FPad, FPad), PinLooks[i], false, "");
    const auto name = create_pango_layout(PinLookName(PinLooks[i]));
    int width = 0, height = 0;
    name->get_pixel_size(width, height);
    Gdk::Cairo::set_source_rgba(cr, text);
    cr->move_to(FLegendLeft + FPad + FGap, y + (FPad - height) / 2);
    name->show_in_cairo_context(cr);
  }
  return true;
}

bool THeaderDrawing::on_button_press_event(GdkEventButton* event) {
  // GDK reports a double click as an extra event after its two presses; the type test drops that
  // one.
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return false;
  const std::optional<size_t> index = PinAt(static_cast<int>(event->x), static_cast<int>(event->y));
  if (!index || !FFaces[*index].settable) return false;
  FSetGpio(FFaces[*index].pin.gpio);
  return true;
}

bool THeaderDrawing::TipAt(int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
  // A tooltip asked for from the keyboard has no pointer position to look up, so none is shown.
  const std::optional<size_t> index = keyboard ? std::nullopt : PinAt(x, y);
  if (!index) return false;
  tooltip->set_text(FFaces[*index].tip);
  return true;
}

// Sizes from the text: a row just over a line, so that the header fits the
// page at the usual text size; a pad nearly a row.
void THeaderDrawing::Measure() {
  int labelWidth = 0, line = 0;
  // These samples set the room for labels: a longer label needs its own sample here, or it can
  // outgrow its column.
  for (const char* widest : {"GPIO 27 OUTPUT DEFAULT", "GPIO 0 ID_SD", "GPIO 18 ALT5 DEFAULT"}) {
    int width = 0;
    create_pango_layout(widest)->get_pixel_size(width, line);
    labelWidth = std::max(labelWidth, width);
  }
  int legendWidth = 0;
  for (const TPinLook look : PinLooks) {
    int width = 0, height = 0;
    create_pango_layout(PinLookName(look))->get_pixel_size(width, height);
    legendWidth = std::max(legendWidth, width);
  }
  // With a line of 17 pixels, FRow is 18, FPad 16, FGap 8 and FMargin 4, so the 20 rows ask for a
  // height of 368.
  FRow = line + std::max(1, line / 16);
  FPad = FRow - std::max(2, FRow / 9);
  FGap = std::max(4, line / 2);
  FMargin = std::max(4, line / 4);
  FLabelWidth = labelWidth;
  FPadLeft = FMargin + labelWidth + FGap;
  FPadRight = FPadLeft + FPad + FGap / 2;
  FLegendLeft = FPadRight + FPad + FGap + labelWidth + 3 * FGap;
  set_size_request(FLegendLeft + FPad + FGap + legendWidth + FMargin, 2 * FMargin + Rows * FRow);
}

// Takes the pin number, not the index. With a 17-pixel line, pin 7 has index 6, so row 3 on the
// left, and y is 4 + 3 * 18 + 1 = 59.
Gdk::Rectangle THeaderDrawing::PadOf(int number) const {
  const int index = number - 1;
  const int row = index / 2;
  return {index % 2 == 0 ? FPadLeft : FPadRight, FMargin + row * FRow + (FRow - FPad) / 2, FPad, FPad};
}

std::optional<size_t> THeaderDrawing::PinAt(int x, int y) const {
  // Tested before the division, which rounds toward zero: a y just above the margin would
  // otherwise count as row 0. The upper bound keeps the index below 40.
  if (y < FMargin || y >= FMargin + Rows * FRow) return std::nullopt;
  const size_t row = static_cast<size_t>((y - FMargin) / FRow);
  // The middle of the gap between the two pad columns, which is FGap / 2 wide.
  const int middle = FPadRight - FGap / 4;
  if (x >= FMargin && x < middle) return row * 2;
  if (x >= middle && x < FPadRight + FPad + FGap + FLabelWidth) return row * 2 + 1;
  return std::nullopt;
}

void THeaderDrawing::DrawPad(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::Rectangle& pad, TPinLook look,
                             bool square, const std::string& number) {
  const TColour colour = ColourOf(look);
  const double x = pad.get_x(), y = pad.get_y(), side = pad.get_width();
  // Pin 1's pad is square on a board; the others round. A new path: the text
  // drawn last left the current point at its end.
  cr->begin_new_path();
  if (square)
    cr->rectangle(x + 0.5, y + 0.5, side - 1, side - 1);
  else
    cr->arc(x + side / 2, y + side / 2, side / 2 - 0.5, 0, 2 * G_PI);
  cr->set_source_rgb(colour.r, colour.g, colour.b);
  // The path is kept for the outline, whose half-pixel inset holds the line inside the pad.
  cr->fill_preserve();
  cr->set_source_rgb(0.3, 0.3, 0.3);
  cr->set_line_width(1);
  cr->stroke();
  if (number.empty()) return;
  const auto digits = create_pango_layout(number);
  Pango::FontDescription font = get_pango_context()->get_font_description();
  // An absolute size is in device units and a plain one in points, so each goes back through its
  // own setter, at 70%.
  if (font.get_size_is_absolute())
    font.set_absolute_size(font.get_size() * 7 / 10);
  else
    font.set_size(font.get_size() * 7 / 10);
  digits->set_font_description(font);
  int width = 0, height = 0;
  digits->get_pixel_size(width, height);
  const double shade = colour.lightNumber ? 1.0 : 0.0;
  cr->set_source_rgb(shade, shade, shade);
  cr->move_to(x + (side - width) / 2, y + (side - height) / 2);
  digits->show_in_cairo_context(cr);
}
