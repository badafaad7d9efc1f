// The dialogs on screen, answered the way a person would.
#include "gtk_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "accessible_tree.h"
#include "temp_dir.h"
#include "window_harness.h"

namespace {
// Acts on the dialog once it is on screen and running.
class TWhenShown {
 public:
  // A dialog call blocks in its own main loop, so the test cannot act after it. This polls from a
  // timer which that loop serves, and hands over the first mapped dialog it finds. Create it
  // before the call that shows the dialog, and after the variables that act captures.
  explicit TWhenShown(std::function<void(Gtk::Dialog&)> act) {
    FPoll = Glib::signal_timeout().connect(
        [act] {
          for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
            auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
            // A dialog can be among the toplevels before it is on screen, so a window not yet
            // mapped is left for a later poll.
            if (dialog != nullptr && dialog->get_mapped()) {
              act(*dialog);
              // Returning false ends the timer, so act runs once even if the dialog stays open
              // afterwards.
              return false;
            }
          }
          return true;
        },
        5);
  }
  // Stops a poll that found no dialog, since act usually holds references to locals of the test.
  ~TWhenShown() { FPoll.disconnect(); }

 private:
  sigc::connection FPoll;
};

// The labels in the order of the action area, with the underscore that marks the mnemonic still in
// them.
std::vector<std::string> ButtonLabels(Gtk::Dialog& dialog) {
  std::vector<std::string> labels;
  for (Gtk::Widget* child : dialog.get_action_area()->get_children()) {
    if (auto* button = dynamic_cast<Gtk::Button*>(child)) labels.push_back(button->get_label());
  }
  return labels;
}

// The buttons styled as the answer that destroys data.
std::vector<std::string> DestructiveLabels(Gtk::Dialog& dialog) {
  std::vector<std::string> labels;
  for (Gtk::Widget* child : dialog.get_action_area()->get_children()) {
    auto* button = dynamic_cast<Gtk::Button*>(child);
    // GTK's own style class for such buttons, which themes set apart from the others.
    if (button != nullptr && button->get_style_context()->has_class("destructive-action"))
      labels.push_back(button->get_label());
  }
  return labels;
}

// The label must match in full, underscore included, as in "_Cancel". A label that fits no button
// presses nothing, and the dialog then stays open.
void Press(Gtk::Dialog& dialog, const std::string& label) {
  for (Gtk::Widget* child : dialog.get_action_area()->get_children()) {
    auto* button = dynamic_cast<Gtk::Button*>(child);
    if (button != nullptr && button->get_label() == label) button->clicked();
  }
}

// A file chooser answers only once it has loaded the folder it was sent to.
void PressUntilClosed(Gtk::Dialog& dialog, const std::string& label) {
  // The connection is shared because the hide handler has to end the timer after this function has
  // returned.
  auto pressing = std::make_shared<sigc::connection>(Glib::signal_timeout().connect(
      [&dialog, label] {
        Press(dialog, label);
        return true;
      },
      20));
  // The timer holds a reference to the dialog, so it must end when the dialog hides, before the
  // dialog is destroyed.
  dialog.signal_hide().connect([pressing] { pressing->disconnect(); });
}

// One box: the message to show, the captions expected on its buttons, how it is answered and what
// ShowMessage should return. A row that leaves out destructive claims that no button is styled so.
struct TMessageCase {
  const char* what;
  TMessage message;
  std::vector<std::string> labels;
  std::function<void(Gtk::Dialog&)> answer;
  TMsgButton expected;
  std::vector<std::string> destructive = {};
};

// GoogleTest finds this by its name and prints the case's description in place of its raw bytes.
void PrintTo(const TMessageCase& c, std::ostream* out) { *out << c.what; }

// The captions below widget that take a mnemonic, by their key.
void AddMnemonics(Gtk::Widget& widget, std::map<guint, std::vector<std::string>>& keys) {
  // The key is lowered so that captions with _A and _a count as the same mnemonic. A caption that
  // takes underlines but has none in it is filed under GDK_KEY_VoidSymbol.
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label != nullptr && label->get_use_underline())
    keys[gdk_keyval_to_lower(label->get_mnemonic_keyval())].push_back(label->get_label());
  // forall also visits a container's internal children, which get_children would leave out.
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    container->forall([&keys](Gtk::Widget& child) { AddMnemonics(child, keys); });
}

// Activates the default widget, as Enter does, so these cases test which button is the default.
const auto PressEnter = [](Gtk::Dialog& dialog) { dialog.activate_default(); };

class GtkMessageBox : public testing::TestWithParam<TMessageCase> {};

// Everything is copied out of the box while it is on screen and compared after ShowMessage has
// returned, when the box can no longer be asked.
TEST_P(GtkMessageBox, ShowsItsButtonsAndReportsTheAnswer) {
  const TMessageCase& c = GetParam();
  TWindowUnderTest w;
  TGtkDialogs dialogs(*w.window);
  Glib::ustring text, detail, title;
  std::vector<std::string> labels, destructive;
  TWhenShown whenShown([&](Gtk::Dialog& dialog) {
    auto& box = dynamic_cast<Gtk::MessageDialog&>(dialog);
    text = box.property_text();
    detail = box.property_secondary_text();
    title = box.get_title();
    labels = ButtonLabels(box);
    destructive = DestructiveLabels(box);
    c.answer(box);
  });
  EXPECT_EQ(dialogs.ShowMessage(c.message), c.expected);
  EXPECT_EQ(text, c.message.text);
  EXPECT_EQ(detail, c.message.detail);
  EXPECT_EQ(title, "Zorvane");
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(destructive, c.destructive);
}

// Enter is tried with the default on the first button and on the second. Closing must give Closed,
// not the default and not Cancel. The rows with Erase and Discard also expect the destructive
// style, on that button alone.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GtkMessageBox,
    testing::Values(
        TMessageCase{"Done", {TMsgKind::Information, "Done", "", {TMsgButton::OK}, TMsgButton::OK}, {"_OK"}, PressEnter,
                     TMsgButton::OK},
        TMessageCase{"error with detail",
                     {TMsgKind::Error, "Error write array", "Could not open /dev/i2c-0", {TMsgButton::OK}, TMsgButton::OK},
                     {"_OK"},
                     PressEnter,
                     TMsgButton::OK},
        TMessageCase{"warning, Enter takes the default",
                     {TMsgKind::Warning, "Confirm flash", "", {TMsgButton::OK, TMsgButton::Cancel}, TMsgButton::OK},
                     {"_OK", "_Cancel"},
                     PressEnter,
                     TMsgButton::OK},
        TMessageCase{"warning closed",
                     {TMsgKind::Warning, "Confirm flash", "", {TMsgButton::OK, TMsgButton::Cancel}, TMsgButton::OK},
                     {"_OK", "_Cancel"},
                     [](Gtk::Dialog& dialog) { dialog.close(); },
                     TMsgButton::Closed},
        TMessageCase{"error, Abort pressed",
                     {TMsgKind::Error, "\"x\" is an invalid integer.", "", {TMsgButton::OK, TMsgButton::Abort},
                      TMsgButton::OK},
                     {"_OK", "_Abort"},
                     [](Gtk::Dialog& dialog) { Press(dialog, "_Abort"); },
                     TMsgButton::Abort},
        TMessageCase{"question, No is the default",
                     {TMsgKind::Question, "Replace the file?", "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No},
                     {"_Yes", "_No"},
                     PressEnter,
                     TMsgButton::No},
        TMessageCase{"erase, Enter takes Cancel",
                     {TMsgKind::Question, "Erase the whole 24C32?", "", {TMsgButton::Cancel, TMsgButton::Erase},
                      TMsgButton::Cancel},
                     {"_Cancel", "_Erase"},
                     PressEnter,
                     TMsgButton::Cancel,
                     {"_Erase"}},
        TMessageCase{"changes lost only when pressed",
                     {TMsgKind::Question, "Quit Zorvane and lose the changes?", "",
                      {TMsgButton::Cancel, TMsgButton::Discard}, TMsgButton::Cancel},
                     {"_Cancel", "_Discard changes"},
                     [](Gtk::Dialog& dialog) { Press(dialog, "_Discard changes"); },
                     TMsgButton::Discard,
                     {"_Discard changes"}}));

// The order of the members matters: the folder's path is taken from FDir, and the dialogs are
// built on the window of w, so each must follow what it uses.
class GtkFileDialogs : public testing::Test {
 protected:
  // The names in the order the chooser lists them, which is also the order of the filter index
  // used below.
  std::vector<std::string> FilterNames(Gtk::FileChooser& chooser) {
    std::vector<std::string> names;
    for (const auto& filter : chooser.list_filters()) names.push_back(filter->get_name());
    return names;
  }

  // A folder of its own: the chooser loads it at once, and parallel runs never share a name.
  TTempDir FDir;
  const std::string FFolder = FDir.Path().string() + "/";
  TWindowUnderTest w;
  TGtkDialogs dialogs{*w.window};
};

const std::vector<std::string> ImageFilters = {"Hex file", "HAT image (*.eep, *.bin)", "All"};

TEST_F(GtkFileDialogs, SaveAddsTheExtensionOfTheChosenFilterToANameWithoutOne) {
  const struct {
    std::string typed;
    int filter;  // in ImageFilters
    // An extension is added when the name has none, and it is the chosen filter's first: "board"
    // under the second filter becomes board.eep. "dump.bin" keeps its own under the Hex filter.
    std::string saved;
  } names[] = {{"image", 0, "image.hex"}, {"dump.bin", 0, "dump.bin"}, {"board", 1, "board.eep"}};
  for (const auto& [typed, filter, saved] : names) {
    std::vector<std::string> filters;
    // The copies in the capture list are needed because C++17 lambdas cannot capture structured
    // bindings directly.
    TWhenShown whenShown([&, filter = filter, typed = typed](Gtk::Dialog& dialog) {
      auto& chooser = dynamic_cast<Gtk::FileChooserDialog&>(dialog);
      filters = FilterNames(chooser);
      chooser.set_filter(chooser.list_filters()[filter]);
      chooser.set_current_folder(FFolder);
      chooser.set_current_name(typed);
      PressUntilClosed(chooser, "_Save");
    });
    const std::optional<std::string> file = dialogs.ChooseSaveFile();
    ASSERT_TRUE(file.has_value()) << typed;
    // Just the file name is compared, so it does not matter how the chooser spells the folder's
    // path.
    EXPECT_EQ(Glib::path_get_basename(*file), saved);
    EXPECT_EQ(filters, ImageFilters);
  }
}

TEST_F(GtkFileDialogs, OpenReturnsTheChosenFileAndNothingOnCancel) {
  const std::string path = FFolder + "gtk_dialogs_open.hex";
  // The end record of an Intel HEX file and nothing else. The dialog hands back a path, so the
  // contents play no part here.
  std::ofstream(path) << ":00000001FF\n";
  {
    std::vector<std::string> filters;
    TWhenShown whenShown([&](Gtk::Dialog& dialog) {
      auto& chooser = dynamic_cast<Gtk::FileChooserDialog&>(dialog);
      filters = FilterNames(chooser);
      chooser.select_filename(path);
      PressUntilClosed(chooser, "_Open");
    });
    const std::optional<std::string> file = dialogs.ChooseOpenFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(Glib::path_get_basename(*file), "gtk_dialogs_open.hex");
    EXPECT_EQ(filters, ImageFilters);
  }
  {
    // Cancel does not wait for a folder to load, so one press is enough.
    TWhenShown whenShown([](Gtk::Dialog& dialog) { Press(dialog, "_Cancel"); });
    EXPECT_EQ(dialogs.ChooseOpenFile(), std::nullopt);
  }
}
TEST_F(GtkFileDialogs, TheI2cDeviceDialogOffersTheBusesAndTheAddressesWithTheirMeanings) {
  std::vector<std::string> addresses, adapters;
  TWhenShown whenShown([&](Gtk::Dialog& dialog) {
    auto& device = dynamic_cast<Gtk::ComboBox&>(*FindWidget(dialog, "cbDevice"));
    for (const auto& row : device.get_model()->children()) {
      Glib::ustring text;
      // The adapter's name is in the second column of this model, while the address list below has
      // its text in the first.
      row.get_value(1, text);
      adapters.push_back(text);
    }
    auto& address = dynamic_cast<Gtk::ComboBoxText&>(*FindWidget(dialog, "cbAddress"));
    for (const auto& row : address.get_model()->children()) {
      Glib::ustring text;
      row.get_value(0, text);
      addresses.push_back(text);
    }
    // Row 1 is the second bus offered. Both choices differ from the place passed in, so a dialog
    // that gave back its starting values would fail.
    device.set_active(1);
    address.set_active_id("0x51");
    Press(dialog, "_OK");
  });
  // The third adapter is marked as having no device node and must be missing from the list, which
  // leaves two names. The check passed last accepts any place, since an empty TFieldProblem means
  // there is nothing to object to.
  const std::optional<TChipPlace> place = dialogs.ChooseChipPlace(
      {"/dev/i2c-0", 0x50}, {{0, "i2c-gpio", true}, {1, "bcm2835 (i2c@7e804000)", true}, {2, "no node", false}},
      [](const TChipPlace&) { return TFieldProblem{}; });
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ("/dev/i2c-1", place->devicePath);
  EXPECT_EQ((std::vector<std::string>{"i2c-gpio", "bcm2835 (i2c@7e804000)"}), adapters);
  EXPECT_EQ(0x51, place->address);
  EXPECT_EQ((std::vector<std::string>{"0x50  HAT or HAT+", "0x51  stackable HAT+", "0x52  stackable power HAT+, first mode",
                                      "0x53  stackable power HAT+, second mode"}),
            addresses);
}

// A refused value keeps the dialog open with what was typed, says why inside it
// and puts the focus on the field; OK again once it is mended takes it.
TEST_F(GtkFileDialogs, ASettingsDialogThatRefusesAValueStaysOpenAndSaysWhyInside) {
  std::vector<std::string> seen;
  int checks = 0;
  TWhenShown whenShown([&](Gtk::Dialog& dialog) {
    auto& line = dynamic_cast<Gtk::Entry&>(*FindWidget(dialog, "eWpLine"));
    auto& problem = dynamic_cast<Gtk::Label&>(*FindWidget(dialog, "lDialogProblem"));
    line.set_text("gpiochip0:x");
    Press(dialog, "_OK");
    // The look inside waits for the loop's next idle moment, when the refused OK has been dealt
    // with. The second OK is pressed there, with the same dialog still open.
    Glib::signal_idle().connect_once([&] {
      // Five facts in one list, so a failure shows them side by side: still open, the typed text
      // kept, the reason visible, its wording, and the focus back on the field.
      seen = {dialog.get_mapped() ? "open" : "closed", line.get_text(), problem.get_visible() ? "said" : "unsaid",
              problem.get_text(), line.is_focus() ? "focused" : "unfocused"};
      line.set_text("GPIO26");
      Press(dialog, "_OK");
    });
  });
  const std::optional<TWriteProtectSetting> chosen =
      dialogs.ChooseWriteProtectLine({"", false}, [&](const TWriteProtectSetting& typed) {
        ++checks;
        return typed.line == "GPIO26" ? TFieldProblem{} : TFieldProblem{"eWpLine", "no such line"};
      });
  EXPECT_EQ((std::vector<std::string>{"open", "gpiochip0:x", "said", "no such line", "focused"}), seen);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ("GPIO26", chosen->line);
  // One check for each press of OK, and none for opening the dialog or for typing.
  EXPECT_EQ(2, checks);
}

TEST_F(GtkFileDialogs, TheProductionDialogShowsAndGivesBackHowTheStationTakesItsBoards) {
  TProductionSettings current;
  // The dialog's boxes are changed but this field is not touched, so it shows whether the settings
  // come back whole.
  current.serialFormat = "ACME-{:06}";
  std::vector<bool> shown;
  TWhenShown whenShown([&](Gtk::Dialog& dialog) {
    auto& wait = dynamic_cast<Gtk::CheckButton&>(*FindWidget(dialog, "cbWaitForBoard"));
    auto& scanned = dynamic_cast<Gtk::CheckButton&>(*FindWidget(dialog, "cbSerialsScanned"));
    // Read before anything is set, so these are the values the dialog took from the settings
    // passed in.
    shown = {wait.get_active(), scanned.get_active()};
    // Both boxes are turned to the opposite of how they came up, so handing back the old settings
    // cannot pass.
    wait.set_active(false);
    scanned.set_active(true);
    Press(dialog, "_OK");
  });
  const std::optional<TProductionSettings> chosen =
      dialogs.ChooseProductionSettings(current, [](const TProductionSettings&) { return TFieldProblem{}; });
  EXPECT_EQ((std::vector<bool>{true, false}), shown);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_FALSE(chosen->waitForBoard);
  EXPECT_TRUE(chosen->serialsScanned);
  EXPECT_EQ("ACME-{:06}", chosen->serialFormat) << "the other fields as they were";
}

// Each settings dialog as a screen reader meets it: every field and button has a
// name, and each box or list is named after its caption.
TEST_F(GtkFileDialogs, EveryFieldOfEachSettingsDialogHasAName) {
  // A generic lambda, because each dialog passes its check another type of settings.
  const auto accept = [](const auto&) { return TFieldProblem{}; };
  const std::function<void()> runs[] = {
      [&] { dialogs.ChooseChipPlace({"/dev/i2c-1", 0x50}, {{1, "bcm2835 (i2c@7e804000)", true}}, accept); },
      [&] { dialogs.ChooseWriteProtectLine({"GPIO26", false}, accept); },
      [&] { dialogs.ChooseProductionSettings({}, accept); }};
  // Counted over the three dialogs together, unlike fields, which starts again for each.
  int captioned = 0;
  for (const auto& run : runs) {
    std::string title;
    int fields = 0;
    TWhenShown whenShown([&](Gtk::Dialog& dialog) {
      title = dialog.get_title();
      for (const TAccessibleField& field : ShowingFields(dialog)) {
        ++fields;
        EXPECT_FALSE(field.name.empty()) << title << ": " << field.widget->get_name() << " has no name";
        // A field without a caption, such as a button, needs a name but has nothing to be compared
        // with.
        if (field.caption.empty()) continue;
        ++captioned;
        // Searching backwards from position 0 tests whether the caption starts with the name, so
        // the caption may go on after it.
        EXPECT_EQ(0u, field.caption.rfind(field.name, 0)) << title << ": " << field.widget->get_name() << " is named \""
                                                          << field.name << "\" beside \"" << field.caption << "\"";
      }
      Press(dialog, "_Cancel");
    });
    run();
    // Guards against a walk that finds no fields, which would pass without having checked any.
    EXPECT_GE(fields, 3) << title;
  }
  // Device, Address; the line; serial start and format, MAC block, MACs per board, registry, station.
  EXPECT_GE(captioned, 9);
}

TEST_F(GtkFileDialogs, EveryMnemonicOfEachSettingsDialogIsItsOwn) {
  const auto accept = [](const auto&) { return TFieldProblem{}; };
  const std::function<void()> runs[] = {
      [&] { dialogs.ChooseChipPlace({"/dev/i2c-1", 0x50}, {{1, "bcm2835 (i2c@7e804000)", true}}, accept); },
      [&] { dialogs.ChooseWriteProtectLine({"GPIO26", false}, accept); },
      [&] { dialogs.ChooseProductionSettings({}, accept); }};
  for (const auto& run : runs) {
    // A new map for each dialog, since the same letter may serve again in another one.
    std::map<guint, std::vector<std::string>> keys;
    TWhenShown whenShown([&](Gtk::Dialog& dialog) {
      // The captions are gathered while the dialog is on screen and judged after it has closed.
      AddMnemonics(dialog, keys);
      Press(dialog, "_Cancel");
    });
    run();
    EXPECT_GE(keys.size(), 3u);
    for (const auto& [key, labels] : keys) {
      // A caption filed under the void key takes underlines but marks no letter, so the keyboard
      // could not reach its field.
      EXPECT_NE(guint(GDK_KEY_VoidSymbol), key) << labels.front() << " has no mnemonic";
      EXPECT_EQ(1u, labels.size()) << labels.front() << " shares its mnemonic with " << labels.back();
    }
  }
}
}  // namespace
