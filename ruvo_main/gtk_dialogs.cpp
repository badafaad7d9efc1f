#include "gtk_dialogs.h"

#include "app_title.h"

namespace {
struct TButtonFace {
  TMsgButton button;
  const char* caption;
  int response;
};

const TButtonFace ButtonFaces[] = {
    {TMsgButton::OK, "_OK", Gtk::RESPONSE_OK},   {TMsgButton::Cancel, "_Cancel", Gtk::RESPONSE_CANCEL},
    {TMsgButton::Abort, "_Abort", 1},            {TMsgButton::Yes, "_Yes", Gtk::RESPONSE_YES},
    {TMsgButton::No, "_No", Gtk::RESPONSE_NO},
};

const TButtonFace& FaceOf(TMsgButton button) {
  for (const TButtonFace& face : ButtonFaces) {
    if (face.button == button) return face;
  }
  return ButtonFaces[0];
}

Gtk::MessageType TypeOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Warning: return Gtk::MESSAGE_WARNING;
    case TMsgKind::Error: return Gtk::MESSAGE_ERROR;
    case TMsgKind::Question: return Gtk::MESSAGE_QUESTION;
    case TMsgKind::Information: break;
  }
  return Gtk::MESSAGE_INFO;
}

void AddHexFilters(Gtk::FileChooserDialog& dialog) {
  auto hex = Gtk::FileFilter::create();
  hex->set_name("Hex file");
  hex->add_pattern("*.hex");
  dialog.add_filter(hex);
  auto all = Gtk::FileFilter::create();
  all->set_name("All");
  all->add_pattern("*");
  dialog.add_filter(all);
}

std::optional<std::string> RunChooser(Gtk::FileChooserDialog& dialog) {
  const int response = dialog.run();
  dialog.hide();
  if (response != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  return dialog.get_filename();
}

bool HasExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}
}  // namespace

TGtkDialogs::TGtkDialogs(Gtk::Window& owner) : FOwner(owner) {}

Gtk::FileChooserDialog& TGtkDialogs::OpenChooser() {
  if (odFile) return *odFile;
  odFile = std::make_unique<Gtk::FileChooserDialog>(FOwner, "Open file", Gtk::FILE_CHOOSER_ACTION_OPEN);
  odFile->set_name("odFile");
  odFile->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  odFile->add_button("_Open", Gtk::RESPONSE_ACCEPT);
  odFile->set_default_response(Gtk::RESPONSE_ACCEPT);
  AddHexFilters(*odFile);
  return *odFile;
}

Gtk::FileChooserDialog& TGtkDialogs::SaveChooser() {
  if (sdFile) return *sdFile;
  sdFile = std::make_unique<Gtk::FileChooserDialog>(FOwner, "Save to file", Gtk::FILE_CHOOSER_ACTION_SAVE);
  sdFile->set_name("sdFile");
  sdFile->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  sdFile->add_button("_Save", Gtk::RESPONSE_ACCEPT);
  sdFile->set_default_response(Gtk::RESPONSE_ACCEPT);
  sdFile->set_do_overwrite_confirmation(false);
  AddHexFilters(*sdFile);
  return *sdFile;
}

TMsgButton TGtkDialogs::ShowMessage(const TMessage& message) {
  Gtk::MessageDialog box(FOwner, message.text, false, TypeOf(message.kind), Gtk::BUTTONS_NONE, true);
  box.set_title(AppTitle);
  if (!message.detail.empty()) box.set_secondary_text(message.detail);
  for (TMsgButton button : message.buttons) box.add_button(FaceOf(button).caption, FaceOf(button).response);
  box.set_default_response(FaceOf(message.defaultButton).response);
  const int response = box.run();
  for (TMsgButton button : message.buttons) {
    if (FaceOf(button).response == response) return button;
  }
  return TMsgButton::Closed;
}

std::optional<std::string> TGtkDialogs::ChooseOpenFile() { return RunChooser(OpenChooser()); }

std::optional<std::string> TGtkDialogs::ChooseSaveFile() {
  std::optional<std::string> file = RunChooser(SaveChooser());
  if (file && !HasExtension(*file)) *file += ".hex";
  return file;
}
