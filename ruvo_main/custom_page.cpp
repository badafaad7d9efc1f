/*
 * Builds one custom atom's page from its .ui text and fills it from a decoded image. The
 * constructor ties each text box to the member of TCustomPageTexts it shows and each button to a
 * command, so Show and SetCommandsSensitive only walk those lists.
 */
#include "custom_page.h"

#include "box_text.h"
#include "dump_view.h"
#include "window_builder.h"
#include "window_style.h"

TCustomPage::TCustomPage(size_t custom, const TLayoutScale& scale, const TCustomCommands& commands)
    : FBuilder(WindowUiBuilder(CustomPageUi, scale)),
      FPage(BuiltWidget<Gtk::Widget>(FBuilder, "tsCustom")),
      FTab(BuiltWidget<Gtk::Widget>(FBuilder, "lCustomTab")),
      FData(BuiltDerivedWidget<TMemo>(FBuilder, "mCustom")) {
  const auto box = [&](const char* id) { return &BuiltWidget<Gtk::Entry>(FBuilder, id); };
  using T = TCustomPageTexts;
  FBoxes = {{box("eaCustomNo"), &T::no}, {box("eaCustomLen"), &T::len}, {box("eaCustomCRC"), &T::crc}};
  ApplyMemoStyle(FData, scale);
  dynamic_cast<Gtk::Label&>(FTab).set_text("Custom [" + std::to_string(custom) + "]");
  // The handlers outlive the constructor's arguments, so they hold copies of the index and of the
  // commands.
  const std::function<void()> replace = [custom, commands] { commands.replace(custom); };
  const std::function<void()> remove = [custom, commands] { commands.remove(custom); };
  for (const auto& [id, command] : {std::pair{"bReplaceCustom", replace}, {"bAddCustom", commands.add},
                                    {"bRemoveCustom", remove}}) {
    auto& button = BuiltWidget<Gtk::Button>(FBuilder, id);
    button.signal_clicked().connect(command);
    FCommands.push_back(&button);
  }
}

void TCustomPage::Show(const TShownImage& shown, const TCustomPageTexts& texts) {
  FPage.show();
  for (const auto& [box, text] : FBoxes) ShowBoxText(*box, texts.*text);
  // The dump comes last because it lets pending events run: by then the page is visible and its
  // boxes hold the new texts.
  DumpImage(FData, shown.image, texts.first, texts.last);
}

void TCustomPage::SetCommandsSensitive(bool sensitive) {
  for (Gtk::Button* button : FCommands) button->set_sensitive(sensitive);
}
