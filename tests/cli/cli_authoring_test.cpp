// Authoring on the command line: GPIO maps and HAT+ atoms by option, the
// platform's settings text both ways, and edits in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "atom_decoder.h"
#include "cli_rig.h"
#include "settings_side_files.h"

namespace {
TDecodedImage Decoded(TCliRig& rig, const std::string& name) {
  const std::string bytes = ReadText(rig / name);
  // The bytes are decoded as the platform's layout, so a HAT and a HAT+ image can both be
  // inspected with this helper.
  return DecodeImage(TEpromBuffer(bytes.begin(), bytes.end()), TLayoutFamily::Platform);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The UUID is given so that a built image is the same on every run and can be compared byte by
// byte with one from THatImageWriter.
const std::vector<std::string> Fields = {"--vendor", "ACME", "--product", "Board", "--product-id", "1",
                                         "--product-version", "2", "--uuid", BoardUuid};

// The options of a test follow the common fields, and the command name has to come first.
std::vector<std::string> Build(std::initializer_list<std::string> more) {
  std::vector<std::string> args = {"build"};
  args.insert(args.end(), Fields.begin(), Fields.end());
  args.insert(args.end(), more);
  return args;
}

}  // namespace

TEST(CliAuthoring, BuildSetsTheGpioMapByName) {
  TCliRig rig;
  const TCliResult r = rig.Run(Build({"--layout", "hat", "-o", rig / "g.eep", "--gpio", "4=OUTPUT,UP", "--gpio",
                                      "30=ALT0,DOWN", "--gpio-drive", "3", "--gpio-slew", "1", "--gpio-hysteresis",
                                      "2", "--back-power", "1", "--bank1-gpio-drive", "8"}));
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  std::vector<uint8_t> pins(28, 0), pins1(18, 0);
  // A pin byte is 0x80 for used, the pull shifted left by 5, and the function. OUTPUT with UP is
  // 0x80 + 0x20 + 0x01 = 0xA1; ALT0 with DOWN is 0x80 + 0x40 + 0x04 = 0xC4.
  pins[4] = 0xA1;
  // Bank 1 starts at GPIO 28, so GPIO 30 is its entry 2.
  pins1[2] = 0xC4;
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(3);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 2, "ACME", "Board");
  // 0x93 packs the bank options into one byte: drive 3 in the low bits, slew 1 as 0x10 and
  // hysteresis 2 as 0x80. The 1 after it is the back power. Bank 1 got a drive of 8 and nothing
  // else, hence 0x08.
  w.Gpio(1, 0x93, 1, pins).GpioBank1(2, 0x08, pins1).Eeplen();
  EXPECT_EQ(Text(w.Image()), ReadText(rig / "g.eep"));

  // Both are usage errors with status 2: one names a reserved pin, the other is rejected because
  // function and pull names are matched in upper case.
  for (const auto& [option, message] :
       {std::pair{"1=OUTPUT,UP", "GPIO 1 cannot be set: GPIO 0 and 1 carry the ID EEPROM"},
        {"4=output,up", "give N=FUNCTION,PULL"}}) {
    const TCliResult bad = rig.Run(Build({"--layout", "hat", "-o", rig / "x.eep", "--gpio", option}));
    EXPECT_EQ(2, bad.status);
    EXPECT_NE(std::string::npos, bad.err.find(message)) << bad.err;
  }
  const TCliResult range = rig.Run(Build({"--layout", "hat", "-o", rig / "x.eep", "--gpio-drive", "9"}));
  EXPECT_EQ(2, range.status);
  EXPECT_NE(std::string::npos, range.err.find("--gpio-drive: \"9\" is out of range: give 0 to 8.")) << range.err;
  // Without --layout the build makes a HAT+, which has no GPIO map. The option is refused with the
  // layout to add instead of being ignored, and a bank 1 option is treated like a bank 0 one.
  for (const auto& [option, value] : {std::pair{"--gpio", "4=INPUT,NONE"}, {"--bank1-gpio-slew", "1"}}) {
    const TCliResult plus = rig.Run(Build({"-o", rig / "x.eep", option, value}));
    EXPECT_EQ(2, plus.status);
    EXPECT_NE(std::string::npos, plus.err.find(std::string("build: ") + option + " sets a GPIO map, which only the HAT "
                                               "layout has: add --layout hat (the platform's builder: -v1)."))
        << plus.err;
  }
  // The help has to name the layout wherever an option depends on it, since those options fail
  // under the default one.
  const TCliResult help = rig.Run({"build", "--help"});
  for (const char* line : {"A compiled overlay for the device-tree atom (--layout hat)",
                           "may be given again (--layout hat)", "Bank 0 of the GPIO map (--layout hat)"})
    EXPECT_NE(std::string::npos, help.out.find(line)) << help.out;
}

TEST(CliAuthoring, BuildNamesTheOverlayAndThePowerSupplyOfAHatPlus) {
  TCliRig rig;
  const TCliResult r = rig.Run(Build({"-o", rig / "p.eep", "--dt-name", "my-hat", "--current-supply", "3000"}));
  ASSERT_EQ(0, r.status) << r.err;
  THatImageWriter w(4096);
  // The third argument is the header version, 2 for a HAT+. The overlay name goes in as plain text
  // in the device-tree atom, where a HAT would carry the compiled overlay.
  w.Crc(TWriterCrc::Arc).Header(3, 0, 2);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 2, "ACME", "Board");
  w.Atom(3, 1, Bytes("my-hat")).Power(2, 3000).Eeplen();
  EXPECT_EQ(Text(w.Image()), ReadText(rig / "p.eep"));
  const TCliResult hat = rig.Run(Build({"--layout", "hat", "-o", rig / "x.eep", "--current-supply", "3000"}));
  // Status 1 and not 2: unlike a GPIO option under the wrong layout, this is reported as a failed
  // build.
  EXPECT_EQ(1, hat.status);
  EXPECT_NE(std::string::npos, hat.err.find("only a HAT+ has a power-supply atom")) << hat.err;
}

TEST(CliAuthoring, SettingsTextToImageToSettingsTextToImage) {
  TCliRig rig;
  // The length is passed because the bytes contain a zero, at which a plain string literal would
  // end.
  WriteText(rig / "overlay.dtbo", std::string("\xD0\x0D\xFE\xED\x00\x01", 6));
  WriteText(rig / "extra.bin", std::string("\x00\x01\x02", 3));
  WriteText(rig / "board.txt", std::string("product_uuid ") + BoardUuid +
                                   "\nproduct_id 0x0010\nproduct_ver 2\nvendor \"ACME\"\nproduct \"Board\" # ours\n"
                                   "setgpio 4 OUTPUT UP\ncustom_data \"hello\"\ndt_blob\nc0de\nend\n");
  const TCliResult built = rig.Run({"--layout", "hat", "build", "--settings", rig / "board.txt", "--dt",
                                    rig / "overlay.dtbo", "--custom", rig / "extra.bin", "-o", rig / "a.eep"});
  ASSERT_EQ(0, built.status) << built.err;
  EXPECT_NE(std::string::npos, built.err.find("warning: " + rig / "board.txt" +
                                              ": Line 8: the DT file given replaces this dt_blob"))
      << built.err;
  std::vector<uint8_t> pins(28, 0);
  pins[4] = 0xA1;
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(5);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 0x10, 2, "ACME", "Board");
  // The custom atom from the text comes before the one from --custom, so "hello" is atom 3 and the
  // file's three bytes are atom 4. The device tree precedes both, although the text names it after
  // custom_data.
  w.Gpio(1, 0, 0, pins).Atom(3, 2, {0xD0, 0x0D, 0xFE, 0xED, 0x00, 0x01}).Atom(4, 3, Bytes("hello"));
  w.Atom(4, 4, {0, 1, 2}).Eeplen();
  EXPECT_EQ(Text(w.Image()), ReadText(rig / "a.eep"));

  const TCliResult text = rig.Run({"decode", "--settings", rig / "a.eep", "-o", rig / "again.txt"});
  ASSERT_EQ(0, text.status) << text.err;
  // The side file takes its name from the output text, again.txt, so it lands beside the text that
  // mentions it.
  EXPECT_EQ(std::string("\xD0\x0D\xFE\xED\x00\x01", 6), ReadText(rig / "again-overlay.dtbo"));
  // No --custom is given this time: both custom atoms, the binary one included, have to come back
  // from the text alone for the two images to match.
  const TCliResult rebuilt = rig.Run({"--layout", "hat", "build", "--settings", rig / "again.txt", "--dt",
                                      rig / "again-overlay.dtbo", "-o", rig / "b.eep"});
  ASSERT_EQ(0, rebuilt.status) << rebuilt.err;
  EXPECT_EQ(ReadText(rig / "a.eep"), ReadText(rig / "b.eep"));

  // With the text going to standard output there is no output name, so the side file is named
  // after the input image, and the notice about it goes to the error stream to keep the text
  // usable.
  const TCliResult toOut = rig.Run({"decode", "--settings", rig / "a.eep"});
  EXPECT_EQ(0, toOut.status);
  EXPECT_NE(std::string::npos, toOut.out.find("\n# The device tree is the compiled overlay in a-overlay.dtbo: give"))
      << toOut.out;
  EXPECT_NE(std::string::npos, toOut.err.find("wrote " + rig / "a-overlay.dtbo")) << toOut.err;

  WriteText(rig / "typo.txt", "vendor \"A\"\nprodcut \"B\"\n");
  const TCliResult typo = rig.Run({"build", "--settings", rig / "typo.txt", "-o", rig / "t.eep"});
  EXPECT_EQ(1, typo.status);
  EXPECT_NE(std::string::npos, typo.err.find("Nothing was built: " + rig / "typo.txt" +
                                             ": Line 2: unknown word \"prodcut\""))
      << typo.err;
  // A settings text already carries these fields, so giving one beside it is a usage error;
  // quietly preferring either source would hide a mistake.
  for (const char* field : {"--vendor", "--gpio-drive"}) {
    const TCliResult both = rig.Run({"build", "--settings", rig / "board.txt", field, "1", "-o", rig / "t.eep"});
    EXPECT_EQ(2, both.status) << field << ": never dropped without a word";
  }
}

TEST(CliAuthoring, SettingsTextOfAHatWithoutLayoutHatIsAUsageError) {
  TCliRig rig;
  WriteText(rig / "gpio.txt", "vendor \"A\"\nproduct \"B\"\nsetgpio 4 OUTPUT UP\n");
  WriteText(rig / "plain.txt", "vendor \"A\"\nproduct \"B\"\n");
  WriteText(rig / "overlay.dtbo", std::string("\xD0\x0D\xFE\xED\x00\x01", 6));
  // The default layout is a HAT+, so a setgpio line cannot be kept. The message gives its line
  // number, and the status is 2 because adding an option cures it.
  const TCliResult gpio = rig.Run({"build", "--settings", rig / "gpio.txt", "-o", rig / "x.eep"});
  EXPECT_EQ(2, gpio.status);
  EXPECT_NE(std::string::npos,
            gpio.err.find("build: " + rig / "gpio.txt" +
                          ": Line 3: setgpio: this text carries a GPIO map, which only the HAT layout has: add "
                          "--layout hat (the platform's builder: -v1)."))
      << gpio.err;
  // Here the text itself would suit a HAT+; the compiled overlay given by option is what needs the
  // other layout.
  const TCliResult dt = rig.Run({"build", "--settings", rig / "plain.txt", "--dt", rig / "overlay.dtbo", "-o", rig / "x.eep"});
  EXPECT_EQ(2, dt.status);
  EXPECT_NE(std::string::npos, dt.err.find("add --layout hat (the platform's builder: -v1)")) << dt.err;
  // Naming the overlay in the text's comment must lead to the same refusal as giving it with --dt.
  WriteText(rig / "named.txt", "vendor \"A\"\nproduct \"B\"\n" + DtFileComment("overlay.dtbo"));
  const TCliResult named = rig.Run({"build", "--settings", rig / "named.txt", "-o", rig / "x.eep"});
  EXPECT_EQ(2, named.status);
  EXPECT_NE(std::string::npos, named.err.find("build: " + rig / "named.txt" +
                                              ": The DT file is a compiled overlay, which only the HAT layout has: a "
                                              "HAT+ names its overlay in a dt_blob: add --layout hat (the platform's "
                                              "builder: -v1)."))
      << named.err;
  // The text refused first builds once the layout is named, which shows that nothing else in it
  // was at fault.
  EXPECT_EQ(0, rig.Run({"--layout", "hat", "build", "--settings", rig / "gpio.txt", "-o", rig / "x.eep"}).status);
}

TEST(CliAuthoring, SettingsTextReadsSideFilesOnlyFromItsOwnFolder) {
  TCliRig rig;
  const std::string overlay("\xD0\x0D\xFE\xED\x00\x01", 6);
  std::filesystem::create_directory(rig / "texts");
  // This file exists and holds a valid overlay, so the refusals below come from where it lies and
  // not from a missing or broken file.
  WriteText(rig / "secret.dtbo", overlay);
  WriteText(rig / "texts/board-overlay.dtbo", overlay);
  std::filesystem::create_symlink(rig / "secret.dtbo", rig / "texts/link.dtbo");
  std::filesystem::create_directory(rig / "texts/folder.dtbo");
  const auto Text = [](const std::string& name) {
    return "vendor \"A\"\nproduct \"B\"\n# The device tree is the compiled overlay in " + name +
           ": give it beside this text as the DT file\n";
  };
  // The cases cover an absolute path, a way up, the parent folder itself, a link placed in the
  // right folder but leading out of it, and a folder with a file's name. Checking the name for a
  // slash would catch just the first two.
  const struct {
    std::string named;
    std::string errHas;
  } refused[] = {
      {rig / "secret.dtbo", "Line 3: the DT file \"" + rig / "secret.dtbo" + "\" holds a \"/\": a side file lies in the text's own folder."},
      {"../secret.dtbo", "Line 3: the DT file \"../secret.dtbo\" holds a \"/\""},
      {"..", "Line 3: the DT file \"..\" is a folder."},
      {"link.dtbo", "Line 3: the DT file \"link.dtbo\" beside the text is a symbolic link, not a regular file."},
      {"folder.dtbo", "Line 3: Could not read " + rig / "texts/folder.dtbo"},
  };
  for (const auto& c : refused) {
    WriteText(rig / "texts/board.txt", Text(c.named));
    const TCliResult r = rig.Run({"--layout", "hat", "build", "--settings", rig / "texts/board.txt", "-o", rig / "x.eep"});
    EXPECT_EQ(1, r.status) << c.named;
    EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  }
  // The same text with a regular file beside it is accepted, and the overlay becomes the third
  // entry, after the vendor and GPIO atoms.
  WriteText(rig / "texts/board.txt", Text("board-overlay.dtbo"));
  EXPECT_EQ(0, rig.Run({"--layout", "hat", "build", "--settings", rig / "texts/board.txt", "-o", rig / "x.eep"}).status);
  EXPECT_EQ(atDeviceTree, Decoded(rig, "x.eep").entries.at(2).type);
  // The same words as a text block's data are data: no file is read for them.
  const std::string comment = DtFileComment("board-overlay.dtbo");
  // The quote at the end of the custom_data line opens a text block that runs until the closing
  // backslash and quote. The comment inside it is a full line of its own, exactly as it would
  // stand outside a block.
  WriteText(rig / "texts/data.txt", "vendor \"A\"\nproduct \"B\"\ncustom_data \"\n" + comment + "\\\"\n");
  ASSERT_EQ(0, rig.Run({"--layout", "hat", "build", "--settings", rig / "texts/data.txt", "-o", rig / "y.eep"}).status);
  const TDecodedImage data = Decoded(rig, "y.eep");
  // Obeying the comment would have added a device-tree atom and made it four entries. The data
  // must equal the comment with its line break.
  ASSERT_EQ(3u, data.entries.size());
  EXPECT_EQ(atCustom, data.entries[2].type);
  EXPECT_EQ(Bytes(comment), data.atoms.customs.at(0).data);
  // The text is one that built from a file a moment ago; read through "-" it has no folder to look
  // in, and the working folder is not used in its place.
  rig.input = Text("board-overlay.dtbo");
  const TCliResult piped = rig.Run({"--layout", "hat", "build", "--settings", "-", "-o", rig / "x.eep"});
  EXPECT_EQ(1, piped.status);
  EXPECT_NE(std::string::npos,
            piped.err.find("Line 3: the DT file \"board-overlay.dtbo\" is named beside a text read from standard "
                           "input, which has no folder: give the file itself."))
      << piped.err;
}

TEST(CliAuthoring, DecodeSettingsWritesWhatThePlatformsBuilderReadsWithTheCommandFirst) {
  TCliRig rig;
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(4, 0, 2);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 2, "ACME", "Board");
  // The image holds two values that a text could easily lose: custom data with a line break, and a
  // power supply of 0, which is still an atom and has to be written.
  w.Atom(3, 1, Bytes("my-hat")).Atom(4, 2, Bytes("a\nb")).Power(3, 0).Eeplen();
  WriteText(rig / "in.eep", Text(w.Image()));
  const TCliResult r = rig.Run({"decode", "--settings", rig / "in.eep", "-o", rig / "board.txt"});
  ASSERT_EQ(0, r.status) << r.err;
  const std::string text = ReadText(rig / "board.txt");
  // The command must be the first thing in the text, hence position 0. It names the files without
  // their folder, so it is meant to be run from where the text lies.
  EXPECT_EQ(0u, text.find("# zorvane-cli --layout hatplus build --settings board.txt -o board.eep builds this HAT+ "
                          "image (header version 2) again\n"))
      << text;
  // Data with a line break is written as a text block. The closing mark follows the last byte
  // directly; on a line of its own it would add a line break to the data.
  EXPECT_NE(std::string::npos, text.find("\ndt_blob \"my-hat\"\ncustom_data \"\na\nb\\\"\n")) << text;
  // Matching the original image byte for byte shows that the text kept the atoms, their order and
  // the zero power supply.
  const TCliResult again = rig.Run({"--layout", "hatplus", "build", "--settings", rig / "board.txt", "-o", rig / "board.eep"});
  ASSERT_EQ(0, again.status) << again.err;
  EXPECT_EQ(ReadText(rig / "in.eep"), ReadText(rig / "board.eep"));
}

TEST(CliAuthoring, EditChangesOnlyWhatItNames) {
  TCliRig rig;
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(4);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 2, "ACME", "Board");
  w.Gpio(1, 0x93, 1, {0xA1}).Atom(4, 2, Bytes("one")).Atom(4, 3, Bytes("two")).Eeplen();
  WriteText(rig / "in.eep", Text(w.Written()));
  WriteText(rig / "new.bin", "NEW");
  // Both numbers refer to the custom atoms of the input, whatever the order of the options: atom 1
  // is "two", which gets the new data, and atom 0 is "one", which goes. If the removal shifted the
  // numbers first, there would be no atom 1 left to set.
  const TCliResult r = rig.Run({"edit", rig / "in.eep", "-o", rig / "out.eep", "--set-custom", "1", rig / "new.bin",
                                "--add-custom", rig / "new.bin", "--remove-custom", "0", "--vendor", "Other",
                                "--product-id", "0x20"});
  ASSERT_EQ(0, r.status) << r.err;
  THatImageWriter e(4096);
  e.Crc(TWriterCrc::Arc).Header(4);
  e.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 0x20, 2, "Other", "Board");
  // The added atom comes after those that were kept, and the atoms are numbered again without a
  // gap, so the results are atoms 2 and 3. The GPIO atom is carried over unchanged.
  e.Gpio(1, 0x93, 1, {0xA1}).Atom(4, 2, Bytes("NEW")).Atom(4, 3, Bytes("NEW")).Eeplen();
  EXPECT_EQ(Text(e.Image()), ReadText(rig / "out.eep"));

  const TCliResult fresh = rig.Run({"edit", rig / "in.eep", "-o", rig / "fresh.eep", "--fresh-uuid"});
  ASSERT_EQ(0, fresh.status) << fresh.err;
  const TDecodedImage before = Decoded(rig, "in.eep"), after = Decoded(rig, "fresh.eep");
  EXPECT_NE(before.atoms.vendor.uuid, after.atoms.vendor.uuid);
  EXPECT_TRUE(after.problems.empty());
  const std::string in = ReadText(rig / "in.eep"), out = ReadText(rig / "fresh.eep");
  // The header takes 12 bytes and the vendor atom 41, so the atoms after it start at 53. The
  // comparison stops at the length of the input, so anything the output holds beyond it is not
  // compared.
  EXPECT_EQ(in.substr(53), out.substr(53, in.size() - 53)) << "atoms after the vendor keep their bytes";

  // Custom atoms are counted from 0, so with two of them 1 is the highest number. A missing one is
  // an error with status 1 and not a removal that quietly does nothing.
  const TCliResult missing = rig.Run({"edit", rig / "in.eep", "-o", rig / "x.eep", "--remove-custom", "5"});
  EXPECT_EQ(1, missing.status);
  EXPECT_NE(std::string::npos, missing.err.find("There is no custom atom 5: the image holds 2.")) << missing.err;
}
