// The 40-pin header drawn with cairo, in two columns as it is on a board turned
// with the header at its right edge: pin 1 at the top left, the odd pins on the
// board's inner side; each pin's number, its label beside it, its colour by
// function, a legend at the right, and a tooltip per pin. Every size follows
// the widget's text, so the picture grows with the text size.
#pragma once

#include <gtkmm.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "header_pins.h"

class THeaderDrawing : public Gtk::DrawingArea {
 public:
  // A click on a pin that Set GPIO takes calls setGpio with its GPIO.
  explicit THeaderDrawing(std::function<void(int gpio)> setGpio);

  void Show(const std::array<TPinFace, HeaderPinCount>& faces);
  // Where pin number's pad is drawn, in the widget's own coordinates.
  Gdk::Rectangle PadOf(int number) const;

 protected:
  void on_style_updated() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;

 private:
  bool TipAt(int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip);
  void Measure();
  // The index of the pin whose pad or label is at x,y.
  std::optional<size_t> PinAt(int x, int y) const;
  void DrawPad(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::Rectangle& pad, TPinLook look, bool square,
               const std::string& number);

  std::function<void(int gpio)> FSetGpio;
  std::array<TPinFace, HeaderPinCount> FFaces;
  int FRow = 0, FPad = 0, FGap = 0, FMargin = 0, FLabelWidth = 0, FPadLeft = 0, FPadRight = 0, FLegendLeft = 0;
};
