#include "window_style.h"

#include <string>

void ApplyWindowStyle(Gtk::Window& window) {
  const std::string scope = "#" + window.get_name() + " ";
  // The layout's sizes win over the theme's minimum sizes; the button is 25 high.
  // GTK 3 has no border colours: two backgrounds derived from the theme instead.
  const std::string css =
      scope + "entry { min-height: 0; }\n" +
      scope + "button { min-height: 0; padding-top: 0; padding-bottom: 0; }\n" +
      scope + "entry." + DecodedBoxClass +
      " { background-image: none; background-color: mix(@theme_base_color, @theme_selected_bg_color, 0.3); }\n" +
      scope + "entry." + AtomInfoBoxClass +
      " { background-image: none; background-color: shade(@theme_bg_color, 0.9); }\n" +
      scope + "entry." + PendingUuidClass + " { font-style: italic; }\n";
  // One provider for the screen, however many windows are made.
  static const Glib::RefPtr<Gtk::CssProvider> provider = [&] {
    auto created = Gtk::CssProvider::create();
    created->load_from_data(css);
    Gtk::StyleContext::add_provider_for_screen(window.get_screen(), created, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return created;
  }();
}

void ApplyMemoStyle(Gtk::TextView& memo, const TLayoutScale& scale) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("textview { font-family: Monospace; font-size: " + std::to_string(scale.Px(13)) + "px; }");
  memo.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
