/*
 * Puts the window's questions on screen with GTK dialogs, each run modally over the owner window.
 * The open and save choosers are made on first use and kept, while the other dialogs live for one
 * call. Message boxes go through one table that gives each button its caption and response, and
 * the same table turns the response back into a button.
 */
#include "gtk_dialogs.h"

#include "app_title.h"
#include "chip_place_dialog.h"
#include "production_dialog.h"
#include "write_protect_dialog.h"
#include "zorvane_version.h"

namespace {
struct TButtonFace {
  TMsgButton button;
  const char* caption;
  // What the dialog's run returns when this button is pressed.
  int response;
  bool destructive = false;  // styled as the answer that destroys data
};

// Responses must differ from one another, because ShowMessage finds the pressed button by them.
// GTK's predefined ones are negative, so the positive 1 to 5 cannot clash with them.
const TButtonFace ButtonFaces[] = {
    {TMsgButton::OK, "_OK", Gtk::RESPONSE_OK},   {TMsgButton::Cancel, "_Cancel", Gtk::RESPONSE_CANCEL},
    {TMsgButton::Abort, "_Abort", 1},            {TMsgButton::Yes, "_Yes", Gtk::RESPONSE_YES},
    {TMsgButton::No, "_No", Gtk::RESPONSE_NO},   {TMsgButton::Flash, "_Flash", 2, true},
    {TMsgButton::Erase, "_Erase", 3, true},      {TMsgButton::Discard, "_Discard changes", 4, true},
    {TMsgButton::Remove, "_Remove", 5, true},
};

const TButtonFace& FaceOf(TMsgButton button) {
  for (const TButtonFace& face : ButtonFaces) {
    if (face.button == button) return face;
  }
  // A button without a row, such as Closed, gets the face of OK.
  return ButtonFaces[0];
}

// Information leaves the switch and shares the final return, so a value without a case also shows
// as plain information.
Gtk::MessageType TypeOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Warning: return Gtk::MESSAGE_WARNING;
    case TMsgKind::Error: return Gtk::MESSAGE_ERROR;
    case TMsgKind::Question: return Gtk::MESSAGE_QUESTION;
    case TMsgKind::Information: break;
  }
  return Gtk::MESSAGE_INFO;
}

// Named because ChooseSaveFile recognises the chosen filter by this text: the filter and the
// comparison must use the same one.
constexpr const char* RawFilterName = "HAT image (*.eep, *.bin)";

// The patterns match case, which is why callers pass both "*.hex" and "*.HEX".
Glib::RefPtr<Gtk::FileFilter> Filter(const char* name, std::initializer_list<const char*> patterns) {
  auto filter = Gtk::FileFilter::create();
  filter->set_name(name);
  for (const char* pattern : patterns) filter->add_pattern(pattern);
  return filter;
}

// HEX first: it stays the default.
void AddImageFilters(Gtk::FileChooserDialog& dialog) {
  dialog.add_filter(Filter("Hex file", {"*.hex", "*.HEX"}));
  dialog.add_filter(Filter(RawFilterName, {"*.eep", "*.bin", "*.EEP", "*.BIN"}));
  dialog.add_filter(Filter("All", {"*"}));
}

std::optional<std::string> RunChooser(Gtk::FileChooserDialog& dialog) {
  const int response = dialog.run();
  // Hidden by hand because run leaves the dialog on screen, and the kept choosers are not
  // destroyed after it.
  dialog.hide();
  // Any other response, closing the window included, counts as cancelled.
  if (response != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  return dialog.get_filename();
}

bool HasExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // The dot must belong to the file name and not be its first character after a slash: "/a/b.hex"
  // has an extension, "/a.d/b" and "/a/.hex" have none.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}
}  // namespace

TGtkDialogs::TGtkDialogs(Gtk::Window& owner) : FOwner(owner) {}

Gtk::FileChooserDialog& TGtkDialogs::OpenChooser() {
  // Reusing the same chooser lets its folder and filter carry over to the next call.
  if (odFile) return *odFile;
  odFile = std::make_unique<Gtk::FileChooserDialog>(FOwner, "Open file", Gtk::FILE_CHOOSER_ACTION_OPEN);
  odFile->set_name("odFile");
  odFile->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  odFile->add_button("_Open", Gtk::RESPONSE_ACCEPT);
  odFile->set_default_response(Gtk::RESPONSE_ACCEPT);
  AddImageFilters(*odFile);
  return *odFile;
}

Gtk::FileChooserDialog& TGtkDialogs::SaveChooser() {
  if (sdFile) return *sdFile;
  sdFile = std::make_unique<Gtk::FileChooserDialog>(FOwner, "Save to file", Gtk::FILE_CHOOSER_ACTION_SAVE);
  sdFile->set_name("sdFile");
  sdFile->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  sdFile->add_button("_Save", Gtk::RESPONSE_ACCEPT);
  sdFile->set_default_response(Gtk::RESPONSE_ACCEPT);
  // Left to TFileCommands::Save, which sees the name after ChooseSaveFile has completed it.
  sdFile->set_do_overwrite_confirmation(false);
  AddImageFilters(*sdFile);
  return *sdFile;
}

TMsgButton TGtkDialogs::ShowMessage(const TMessage& message) {
  // The false turns markup off for the text, so characters such as & and < in a file name show as
  // they are.
  Gtk::MessageDialog box(FOwner, message.text, false, TypeOf(message.kind), Gtk::BUTTONS_NONE, true);
  box.set_title(AppTitle);
  // The fixed-width font needs markup, so the detail is escaped first; an unescaped < in it would
  // be parsed as a tag.
  if (message.tableDetail)
    box.set_secondary_text("<tt>" + Glib::Markup::escape_text(message.detail) + "</tt>", true);
  else if (!message.detail.empty())
    box.set_secondary_text(message.detail);
  for (TMsgButton button : message.buttons) {
    Gtk::Button* added = box.add_button(FaceOf(button).caption, FaceOf(button).response);
    if (FaceOf(button).destructive) added->get_style_context()->add_class("destructive-action");
  }
  box.set_default_response(FaceOf(message.defaultButton).response);
  const int response = box.run();
  // Only the buttons this box offered are compared. Closing the box gives a response of GTK's own
  // that normally matches none of them and so comes back as Closed.
  for (TMsgButton button : message.buttons) {
    if (FaceOf(button).response == response) return button;
  }
  return TMsgButton::Closed;
}

std::optional<std::string> TGtkDialogs::ChooseOpenFile() { return RunChooser(OpenChooser()); }

std::optional<std::string> TGtkDialogs::ChooseSaveFile() {
  Gtk::FileChooserDialog& chooser = SaveChooser();
  std::optional<std::string> file = RunChooser(chooser);
  // With the raw filter chosen "board" becomes "board.eep", with either other filter "board.hex".
  // A name that already has an extension is kept, whatever the filter.
  if (file && !HasExtension(*file)) {
    const Glib::RefPtr<Gtk::FileFilter> filter = chooser.get_filter();
    *file += filter && filter->get_name() == RawFilterName ? ".eep" : ".hex";
  }
  return file;
}

std::optional<TChipPlace> TGtkDialogs::ChooseChipPlace(const TChipPlace& current, const std::vector<TI2cBus>& buses,
                                                       const TValueCheck<TChipPlace>& check) {
  return TChipPlaceDialog::Run(FOwner, current, buses, check);
}

std::optional<TWriteProtectSetting> TGtkDialogs::ChooseWriteProtectLine(const TWriteProtectSetting& current,
                                                                        const TValueCheck<TWriteProtectSetting>& check) {
  return TWriteProtectDialog::Run(FOwner, current, check);
}

std::optional<TProductionSettings> TGtkDialogs::ChooseProductionSettings(const TProductionSettings& current,
                                                                         const TValueCheck<TProductionSettings>& check) {
  return TProductionDialog::Run(FOwner, current, check);
}

std::optional<std::string> TGtkDialogs::ChooseLogFile() {
  Gtk::FileChooserDialog chooser(FOwner, "Production log", Gtk::FILE_CHOOSER_ACTION_SAVE);
  chooser.set_name("sdLog");
  chooser.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  chooser.add_button("_Choose", Gtk::RESPONSE_ACCEPT);
  chooser.set_default_response(Gtk::RESPONSE_ACCEPT);
  // Boards are appended to a log that exists: choosing it is no overwrite.
  chooser.set_do_overwrite_confirmation(false);
  chooser.set_current_name("boards.csv");
  chooser.add_filter(Filter("CSV file", {"*.csv", "*.CSV"}));
  chooser.add_filter(Filter("All", {"*"}));
  // The path is returned as typed; unlike ChooseSaveFile, no extension is added.
  return RunChooser(chooser);
}

void TGtkDialogs::ShowAbout() {
  Gtk::AboutDialog about;
  // Keeps the box above the main window, as this dialog is constructed without an owner.
  about.set_transient_for(FOwner);
  about.set_program_name(AppTitle);
  about.set_version(ZorvaneVersion);
  about.set_logo_icon_name("org.zorvane.Zorvane");
  about.set_comments("Reads, decodes, builds and flashes the ID EEPROM of a Raspberry Pi HAT board.");
  about.set_license_type(Gtk::LICENSE_MIT_X11);
  about.run();
}

std::optional<std::string> TGtkDialogs::ChooseFile(TFileChoice choice) {
  // Only the export writes. The other two choices open a file that exists.
  const bool save = choice == TFileChoice::ExportSettings;
  const char* title = choice == TFileChoice::ImportSettings   ? "Import settings"
                      : choice == TFileChoice::ExportSettings ? "Export settings"
                                                              : "Custom atom data";
  // Made each time: these are chosen seldom, and each keeps its own folder and filters.
  Gtk::FileChooserDialog dialog(FOwner, title, save ? Gtk::FILE_CHOOSER_ACTION_SAVE : Gtk::FILE_CHOOSER_ACTION_OPEN);
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button(save ? "_Save" : "_Open", Gtk::RESPONSE_ACCEPT);
  dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
  // The chooser can ask here, because no extension is added afterwards: the name it checks is the
  // name returned.
  if (save) dialog.set_do_overwrite_confirmation(true);
  // Custom atom data may be any file, so that choice offers just the "All" filter.
  if (choice != TFileChoice::CustomData) dialog.add_filter(Filter("Settings text (*.txt)", {"*.txt", "*.TXT"}));
  dialog.add_filter(Filter("All", {"*"}));
  return RunChooser(dialog);
}
