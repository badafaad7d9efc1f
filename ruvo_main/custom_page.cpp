#include "custom_page.h"

#include "box_text.h"
#include "dump_view.h"
#include "window_builder.h"
#include "window_style.h"

TCustomPage::TCustomPage(const TLayoutScale& scale, const TCustomCommands& commands)
    : FBuilder(WindowUiBuilder(CustomPageUi, scale)),
      FPage(BuiltWidget<Gtk::Widget>(FBuilder, "tsCustom")),
      FTab(BuiltWidget<Gtk::Widget>(FBuilder, "lCustomTab")),
      FData(BuiltDerivedWidget<TMemo>(FBuilder, "mCustom")) {
  const auto box = [&](const char* id) { return &BuiltWidget<Gtk::Entry>(FBuilder, id); };
  using T = TAtomPageTexts;
  FBoxes = {{box("eaCustomNo"), &T::customNo}, {box("eaCustomLen"), &T::customLen}, {box("eaCustomCRC"), &T::customCrc}};
  ApplyMemoStyle(FData, scale);
  for (const auto& [id, command] : {std::pair{"bReplaceCustom", commands.replace}, {"bAddCustom", commands.add},
                                    {"bRemoveCustom", commands.remove}}) {
    auto& button = BuiltWidget<Gtk::Button>(FBuilder, id);
    button.signal_clicked().connect(command);
    FCommands.push_back(&button);
  }
}

void TCustomPage::Show(const TShownImage& shown, const TAtomPageTexts& texts) {
  FPage.show();
  for (const auto& [box, text] : FBoxes) ShowBoxText(*box, texts.*text);
  DumpImage(FData, shown.image, texts.customFirst, texts.customLast);
}

void TCustomPage::SetCommandsSensitive(bool sensitive) {
  for (Gtk::Button* button : FCommands) button->set_sensitive(sensitive);
}
