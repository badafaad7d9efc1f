// The window says what the Pi will see: every atom checked on the Atoms page, the
// UUID as the Pi shows it, problems in one box, nothing dropped without a question.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "hat_image_writer.h"
#include "temp_dir.h"
#include "window_commands_fixture.h"

namespace {
constexpr const char* PiUuid = "f325ec9b-256a-49ef-800b-06e10b83ccf4";

// What the platform's own tools make: CRC-16/ARC, the UUID's bytes reversed.
THatImageWriter PlatformImage(uint16_t atoms) {
  // The count given must include the vendor and GPIO atoms added here. With 3, the caller owes one
  // more atom; either way it finishes with Eeplen.
  THatImageWriter image(4096);
  image.Crc(TWriterCrc::Arc).Header(atoms);
  image.Vendor(0, THatImageWriter::UuidBytes(PiUuid, TWriterUuidOrder::Reversed), 0x1234, 2, "ACME", "Sensor");
  image.Gpio(1, 0, 0, {});
  return image;
}

// One line of the atom list as the user reads it, so numbers are compared in their displayed form,
// such as "0x000C".
struct TRow {
  std::string index, type, offset, length, crc, check;
  bool operator==(const TRow& o) const {
    return std::tie(index, type, offset, length, crc, check) == std::tie(o.index, o.type, o.offset, o.length, o.crc, o.check);
  }
};
// GoogleTest finds this by the argument's type and uses it to print a failed comparison as text
// rather than raw bytes.
void PrintTo(const TRow& r, std::ostream* out) {
  *out << r.index << "|" << r.type << "|" << r.offset << "|" << r.length << "|" << r.crc << "|" << r.check;
}

// Reads back what the Atoms page shows: the list, the data of the row selected and the box of
// problems.
class WindowDecode : public WindowCommands {
 protected:
  std::vector<TRow> AtomRows() {
    std::vector<TRow> rows;
    auto& view = w.Find<Gtk::TreeView>("tvAtoms");
    for (const Gtk::TreeModel::Row& row : view.get_model()->children()) {
      Glib::ustring cells[6];
      // The values come from the list's model, so rows scrolled out of sight are included. The six
      // columns are text, in the order of TRow's fields.
      for (int c = 0; c < 6; ++c) row.get_value(c, cells[c]);
      rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    }
    return rows;
  }
  std::string MemoText(const char* name) { return w.Find<Gtk::TextView>(name).get_buffer()->get_text(); }
  void Select(int row) {
    auto& view = w.Find<Gtk::TreeView>("tvAtoms");
    view.get_selection()->select(Gtk::TreePath(std::to_string(row)));
    // Events are run before returning, so the data box has caught up with the selection when the
    // test reads it.
    RunPendingEvents();
  }
};
}  // namespace

TEST_F(WindowDecode, APlatformImageShowsEveryAtomCheckedAndTheUuidAsThePiDoes) {
  THatImageWriter image = PlatformImage(3);
  image.Atom(4, 2, {'c', 'a', 'l'}).Eeplen();
  w.chip->Load(0, image.Image());
  Choose("miLoad");

  // The message is evaluated only when the expectation fails, so the first element is not touched
  // while the list is empty.
  EXPECT_TRUE(Messages().empty()) << Messages()[0].text;
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Custom [0]", "Atoms"}), Tabs());
  EXPECT_EQ(PiUuid, Text("eUUID"));
  const std::vector<TRow> rows = AtomRows();
  ASSERT_EQ(3u, rows.size());
  // The atom starts after the 12-byte header, at 0x000C. Its length is 22 fixed bytes, 4 for
  // "ACME", 6 for "Sensor" and 2 of CRC: 34. The CRC is taken from the row itself, so this
  // comparison tests the other columns.
  EXPECT_EQ((TRow{"0", "0x0001 vendor info", "0x000C", "34", rows[0].crc, "ARC"}), rows[0]);
  EXPECT_EQ("0x0002 GPIO map", rows[1].type);
  EXPECT_EQ("0x0004 custom data", rows[2].type);
  for (const TRow& row : rows) EXPECT_EQ("ARC", row.check) << row.type;
  EXPECT_NE(std::string::npos, w.Find<Gtk::Label>("lLayout").get_text().find("HAT layout")) << "the layout is shown";
  EXPECT_EQ(0u, MemoText("mProblems").find("No problems found")) << MemoText("mProblems");

  // Rows count from 0, so this selects the custom atom, whose data "cal" is 63 61 6C.
  Select(2);
  EXPECT_NE(std::string::npos, MemoText("mAtomData").find("63 61 6C")) << MemoText("mAtomData");
  EXPECT_NE(std::string::npos, MemoText("mAtomData").find("cal"));
}

TEST_F(WindowDecode, TheAtomsPageNamesThePowerSupplyAndTheGpioPins) {
  THatImageWriter plus(4096);
  // The last argument is the header's version, and 2 makes this a HAT+ image, which has an overlay
  // name and a power supply atom but no GPIO map.
  plus.Crc(TWriterCrc::Arc).Header(3, 0, 2);
  plus.Vendor(0, THatImageWriter::UuidBytes(PiUuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Sensor");
  plus.Atom(3, 1, {'o', 'v', 'l'}).Power(2, 3000).Eeplen();
  w.chip->Load(0, plus.Image());
  Choose("miLoad");
  // The leading line break ties the text to the start of a line.
  EXPECT_NE(std::string::npos, MemoText("mProblems").find("\nOverlay name: ovl\nPower supply: 3,000 mA"))
      << MemoText("mProblems");

  THatImageWriter hat(4096);
  hat.Crc(TWriterCrc::Arc).Header(2);
  hat.Vendor(0, THatImageWriter::UuidBytes(PiUuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Sensor");
  // 0x93 is 10 01 0011 in bits: hysteresis 2, slew 1, drive 3. The fifth pin byte belongs to GPIO
  // 4, and 0xA1 is 1 01 00 001: in use, pulled up, output.
  hat.Gpio(1, 0x93, 1, {0, 0, 0, 0, 0xA1}).Eeplen();
  w.chip->Load(0, hat.Image());
  Choose("miLoad");
  EXPECT_NE(std::string::npos,
            MemoText("mProblems").find("GPIO bank 0: drive 3, slew 1, hysteresis 2, back power 1\nGPIO 4: OUTPUT, UP"))
      << MemoText("mProblems");
}

TEST_F(WindowDecode, ALoadWhoseImageHasProblemsEndsWithOneBoxListingThem) {
  THatImageWriter image = PlatformImage(3);
  // Called before the custom atom is added, so the CRC it spoils is the GPIO atom's, which the
  // messages call atom 1.
  image.SpoilLastCrc();
  image.Atom(4, 5, {}).Eeplen();  // an empty custom atom, miscounted
  w.chip->Load(0, image.Image());
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miLoad");

  // Three problems, one box: a box for each would need an answer for each.
  ASSERT_EQ(1u, Messages().size());
  const TMessage& box = Messages()[0];
  EXPECT_EQ(TMsgKind::Warning, box.kind);
  for (const char* problem : {"Atom 1: CRC mismatch", "empty", "count"})
    EXPECT_NE(std::string::npos, box.detail.find(problem)) << problem << " in " << box.detail;
  // The text must start with "bad (0x"; the number that follows is not fixed here.
  EXPECT_EQ(0u, AtomRows()[1].check.rfind("bad (0x", 0)) << "the check names the computed CRC: " << AtomRows()[1].check;
  EXPECT_NE(std::string::npos, MemoText("mProblems").find("Atom 1: CRC mismatch")) << MemoText("mProblems");
}

TEST_F(WindowDecode, AHatPlusImageHasNoGpioPage) {
  THatImageWriter image(4096);
  image.Crc(TWriterCrc::Arc).Header(1, 0, 2);
  image.Vendor(0, THatImageWriter::UuidBytes(PiUuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Plus").Eeplen();
  w.chip->Load(0, image.Image());
  Choose("miLoad");
  // Without a GPIO map there is no Pins page either.
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "Atoms"}), Tabs());
  EXPECT_EQ(PiUuid, Text("eUUID"));
}

TEST_F(WindowDecode, DecodeImageDecodesWhatWasOpened) {
  THatImageWriter image = PlatformImage(2);
  image.Eeplen();
  // The process number keeps parallel runs apart. The file is plain bytes, not Intel HEX, so Open
  // must take both forms.
  const std::string file = testing::TempDir() + "/zorvane-decode-" + std::to_string(getpid()) + ".eep";
  const std::vector<uint8_t> bytes = image.Written();
  // The stream is a temporary and closes here, so the file is complete before the window opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  w.dialogs->AnswerOpenFile(file);
  Choose("miOpen");
  EXPECT_EQ(std::vector<std::string>{"Buffer"}, Tabs()) << "Open file itself decodes nothing";

  // Decoding is a step of its own and works on the image in memory, with no chip involved.
  Choose("miDecodeImage");
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Atoms"}), Tabs());
  EXPECT_EQ("Sensor", Text("eProduct"));
  EXPECT_EQ(2u, AtomRows().size());
  std::remove(file.c_str());
}

TEST_F(WindowDecode, ValidateOverAnImageWithMoreInItAsksFirst) {
  THatImageWriter image = PlatformImage(3);
  image.Atom(4, 2, {'c', 'a', 'l', 'i', 'b'}).Eeplen();
  w.chip->Load(0, image.Image());
  Choose("miLoad");
  // A copy to compare with after each of the two answers.
  const TEpromBuffer loaded = *w.ctlr->Buffer();

  w.dialogs->AnswerMessage(TMsgButton::No);
  Choose("miValidateAtom");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgButton::No, Messages()[0].defaultButton);
  EXPECT_EQ(0u, Messages()[0].text.find("Validate builds a new image from the Vendor page: 1 custom atom"))
      << Messages()[0].text;
  EXPECT_EQ(loaded, *w.ctlr->Buffer()) << "No keeps the image";

  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miValidateAtom");
  EXPECT_NE(loaded, *w.ctlr->Buffer());
  // Validate builds anew, so the custom atom is gone and the count falls from 3 to 2. That loss is
  // what the question warns about.
  EXPECT_EQ(2u, AtomRows().size()) << "vendor and GPIO atoms only";
  EXPECT_EQ("Sensor", Text("eProduct")) << "built from the Vendor page";
}

// The tip once said Validate puts the UUID shown into the image; it makes another.
TEST_F(WindowDecode, NewUuidIsMarkedUntilValidateGivesTheImageItsOwn) {
  Choose("miInitAtoms");
  auto& box = w.Find<Gtk::Entry>("eUUID");
  // The style class and the tip must come and go together: the UUID on display is not yet the
  // image's.
  EXPECT_TRUE(box.get_style_context()->has_class("pending-uuid"));
  EXPECT_EQ(
      "Not in the image: Validate gives the image a new UUID of its own, not this one. Note the UUID shown after "
      "Validate.",
      box.get_tooltip_text());
  const std::string pending = box.get_text();
  Type("eVendor", "ACME");
  Type("eProduct", "Board");
  Choose("miValidateAtom");
  EXPECT_NE(pending, box.get_text());
  EXPECT_FALSE(box.get_style_context()->has_class("pending-uuid"));
  EXPECT_FALSE(box.get_has_tooltip());
  w.Find<Gtk::Button>("bNewUUID").clicked();
  // The mark returns, because the box again shows a UUID that the image does not hold.
  EXPECT_TRUE(box.get_style_context()->has_class("pending-uuid"));
}

// The Custom page's commands: each edit shown at once, every other atom, the
// layout and the CRC form kept.
TEST_F(WindowDecode, TheCustomPageReplacesAddsAndRemovesCustomAtoms) {
  TTempDir dir;
  WriteText(dir / "abc.bin", "abc");
  WriteText(dir / "xyz.bin", "xyz");
  // Builds the image expected after an edit from scratch, so comparing whole buffers also shows
  // that vendor, GPIO and the rest are untouched. The w inside is the image writer and hides the
  // fixture's window.
  const auto imageWith = [](const std::vector<std::vector<uint8_t>>& customs) {
    THatImageWriter w(4096);
    w.Header(static_cast<uint16_t>(2 + customs.size())).Vendor(0, std::vector<uint8_t>(16, 0x11), 7, 2, "ACME", "Board");
    w.Gpio(1, 0, 0, {});
    // Vendor has count 0 and GPIO 1, so custom atoms are numbered from 2 without gaps.
    uint16_t count = 2;
    for (const auto& data : customs) w.Atom(4, count++, data);
    return w.Eeplen().Image();
  };
  const std::vector<uint8_t> hello = {'H', 'e', 'l', 'l', 'o'}, abc = {'a', 'b', 'c'}, xyz = {'x', 'y', 'z'};
  w.chip->Load(0, imageWith({hello}));
  Choose("miLoad");

  w.dialogs->AnswerFile(TFileChoice::CustomData, dir / "abc.bin");
  w.Find<Gtk::Button>("bReplaceCustom").clicked();
  RunPendingEvents();
  EXPECT_EQ(imageWith({abc}), *w.ctlr->Buffer());
  EXPECT_EQ("5", Text("eaCustomLen")) << "three bytes and the CRC, shown at once";

  w.dialogs->AnswerFile(TFileChoice::CustomData, dir / "xyz.bin");
  w.Find<Gtk::Button>("bAddCustom").clicked();
  RunPendingEvents();
  EXPECT_EQ(imageWith({abc, xyz}), *w.ctlr->Buffer());
  // Each custom atom has its page, its boxes and buttons its own.
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  // The return type is spelled out because a lambda would otherwise deduce a value, and a widget
  // cannot be copied.
  const auto customPage = [&pages](const std::string& tab) -> Gtk::Widget& {
    for (int i = 0; i < pages.get_n_pages(); ++i)
      if (pages.get_tab_label_text(*pages.get_nth_page(i)) == tab) return *pages.get_nth_page(i);
    ADD_FAILURE() << "no tab " << tab;
    return *pages.get_nth_page(0);
  };
  // Widgets on this page are looked up from the page itself, since both custom pages use the same
  // names and a search of the whole window is taken to mean the first.
  Gtk::Widget& second = customPage("Custom [1]");
  EXPECT_TRUE(second.get_visible());
  EXPECT_EQ("3", dynamic_cast<Gtk::Entry*>(FindWidget(second, "eaCustomNo"))->get_text());
  w.dialogs->AnswerFile(TFileChoice::CustomData, dir / "abc.bin");
  dynamic_cast<Gtk::Button*>(FindWidget(second, "bReplaceCustom"))->clicked();
  RunPendingEvents();
  EXPECT_EQ(imageWith({abc, abc}), *w.ctlr->Buffer()) << "the second one replaced";
  // Puts xyz back, so that the two atoms differ and the removal below shows which one went.
  w.dialogs->AnswerFile(TFileChoice::CustomData, dir / "xyz.bin");
  dynamic_cast<Gtk::Button*>(FindWidget(second, "bReplaceCustom"))->clicked();
  RunPendingEvents();

  // Remove asks first, naming the atom and its size; Cancel keeps it.
  w.dialogs->AnswerMessage(TMsgButton::Cancel);
  w.Find<Gtk::Button>("bRemoveCustom").clicked();
  RunPendingEvents();
  EXPECT_EQ(imageWith({abc, xyz}), *w.ctlr->Buffer());
  ASSERT_EQ(1u, Messages().size());
  // The 2 is the atom's count, and the 3 bytes leave out the CRC that the length box includes.
  EXPECT_EQ("Remove custom atom 2 (3 bytes of data)?", Messages()[0].text);
  EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Remove}), Messages()[0].buttons);
  EXPECT_EQ(TMsgButton::Cancel, Messages()[0].defaultButton);
  w.dialogs->AnswerMessage(TMsgButton::Remove);
  w.Find<Gtk::Button>("bRemoveCustom").clicked();
  RunPendingEvents();
  EXPECT_EQ(imageWith({xyz}), *w.ctlr->Buffer());
  // The remaining atom had count 3 and moves down to 2, which keeps the numbering without gaps.
  EXPECT_EQ("2", Text("eaCustomNo")) << "the page shows the one left";
  EXPECT_FALSE(second.get_visible()) << "no second custom atom left";

  // No file chosen ends the command silently; the missing file below must be reported, so only
  // that one gets an answer queued.
  w.dialogs->AnswerFile(TFileChoice::CustomData, std::nullopt);
  w.Find<Gtk::Button>("bReplaceCustom").clicked();
  w.dialogs->AnswerFile(TFileChoice::CustomData, dir / "missing.bin");
  w.dialogs->AnswerMessage(TMsgButton::OK);
  w.Find<Gtk::Button>("bAddCustom").clicked();
  RunPendingEvents();
  EXPECT_EQ(imageWith({xyz}), *w.ctlr->Buffer()) << "cancelled or unread: nothing changed";
  // Two questions from Remove and one report of the unread file; the cancelled choice added none.
  ASSERT_EQ(3u, Messages().size());
  EXPECT_EQ("\"missing.bin\" was not read.", Messages()[2].text);
}
