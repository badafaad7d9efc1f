// zorvane-cli pi-check over fake trees: what the firmware published at boot
// against the chip or a file, and the overlay it would load.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "cli_rig.h"
#include "fake_system_tree.h"
#include "hat_map_blob.h"

namespace {
// A HAT+ as the platform builds it: vendor, the overlay's name, one custom atom.
std::vector<uint8_t> HatPlusImage(const std::vector<uint8_t>& custom = {1, 2, 3, 4}) {
  // The custom atom's data is a parameter so that a case can pass an empty one and get the failure
  // that this causes on the Pi.
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(3, 0, 2);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 0x1234, 1, "ACME", "Board");
  // The name is stored without a NUL and must match the file that Overlay creates, less its .dtbo.
  w.Atom(3, 1, {'a', 'c', 'm', 'e', '-', 'b', 'o', 'a', 'r', 'd'});
  w.Atom(4, 2, custom);
  w.Eeplen();
  return w.Image();
}

// What the firmware publishes for HatPlusImage, its custom atom ended with a NUL.
void Published(TFakeSystemTree& tree, const std::string& productVer = "0x0001") {
  // Device tree strings end with a NUL. The lengths given below count it, as a std::string made
  // from the bare literal would stop in front of it.
  const std::string hat = "/proc/device-tree/hat/";
  tree.File(hat + "vendor", std::string("ACME\0", 5)).File(hat + "product", std::string("Board\0", 6));
  tree.File(hat + "uuid", std::string(BoardUuid) + '\0').File(hat + "product_id", std::string("0x1234\0", 7));
  // The firmware numbers custom atoms from 0 among themselves, so the atom at index 2 in the image
  // is custom_0 here.
  tree.File(hat + "product_ver", productVer + '\0').File(hat + "custom_0", std::string("\1\2\3\4\0", 5));
  // The node's own name, which is no field of the board: pi-check has no step for it.
  tree.File(hat + "name", std::string("hat\0", 4));
}

void Overlay(TFakeSystemTree& tree) { tree.File("/boot/firmware/overlays/acme-board.dtbo", "overlay"); }

// The image stores the UUID reversed, while a HAT map entry holds it in the order it is read;
// turning the bytes round again gives that order.
std::vector<unsigned char> UuidInShownOrder() {
  std::vector<uint8_t> bytes = THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed);
  return {bytes.rbegin(), bytes.rend()};
}

// One fake Pi with one board. The image is the board's side of the comparison and build makes the
// Pi's side, so a case fails pi-check by changing either.
struct TPiTree {
  const char* what;
  std::function<void(TFakeSystemTree&)> build;
  std::vector<uint8_t> image;
  bool fromFile;  // the image as IMAGE rather than on the chip
  int status;
  // Each must appear as a whole line, but neither their order nor further lines are checked.
  std::vector<std::string> lines;  // whole lines of standard output, runs of blanks as one
};

const TPiTree Trees[] = {
    {"a match, the map naming the board's own overlay by vendor and product",
     [](TFakeSystemTree& tree) {
       Published(tree);
       Overlay(tree);
       // The first entry's UUID, sixteen bytes of 7, is not the board's. The second has no UUID
       // and fits by vendor and product. It names acme-board like the image, and the parameter
       // after the comma does not make it another overlay, so the check passes.
       tree.File("/boot/firmware/overlays/hat_map.dtb",
                 HatMapBlob({{"other", std::vector<unsigned char>(16, 7), "", "", "other-hat"},
                             {"acme", {}, "ACME", "Board", "acme-board,speed=4"}}));
     },
     HatPlusImage(), false, 0,
     {"✓ HAT node: /proc/device-tree/hat: the firmware read a board at boot", "  Field The Pi The chip",
      "✓ vendor ACME ACME", "✓ product Board Board", std::string("✓ uuid ") + BoardUuid + " " + BoardUuid,
      "✓ product_id 0x1234 0x1234", "✓ product_ver 0x0001 0x0001",
      "✓ custom_0 5 bytes: 01 02 03 04 00 4 bytes: 01 02 03 04",
      "✓ Overlay: acme-board (/boot/firmware/overlays/acme-board.dtbo)"}},
    {"a match with IMAGE", [](TFakeSystemTree& tree) { Published(tree), Overlay(tree); }, HatPlusImage(), true, 0,
     {"  Field The Pi The image", "✓ product_id 0x1234 0x1234"}},
    {"no hat node, force_eeprom_read=0",
     [](TFakeSystemTree& tree) { Overlay(tree), tree.File("/boot/firmware/config.txt", "force_eeprom_read=0\n"); },
     HatPlusImage(), false, 1,
     {"✗ HAT node: no /proc/device-tree/hat: the firmware read no board at boot",
      "    maybe the board was flashed or fitted since the boot: reboot with the board on (sudo reboot)",
      "    maybe force_eeprom_read=0 in line 1 of /boot/firmware/config.txt: the firmware reads no HAT EEPROM (sudo "
      "sed -i '1s/^/#/' /boot/firmware/config.txt)",
      "✓ Overlay: acme-board (/boot/firmware/overlays/acme-board.dtbo)"}},
    {"a changed field", [](TFakeSystemTree& tree) { Published(tree, "0x0002"), Overlay(tree); }, HatPlusImage(), false,
     1,
     {"✗ product_ver 0x0002 0x0001", "✗ Fields: 1 field differs",
      "    maybe the chip was changed since the boot: reboot with the board on (sudo reboot)",
      "    maybe another board answered at boot"}},
    {"an empty custom atom", Overlay, HatPlusImage({}), true, 1,
     {"    maybe custom atom 2 is empty: the Pi drops the HAT node",
      "    maybe the board's EEPROM is not at 0x50, the only one the firmware reads (zorvane-cli doctor shows which "
      "answer)"}},
    {"a missing overlay",
     [](TFakeSystemTree& tree) { Published(tree), tree.File("/boot/firmware/overlays/other.dtbo", ""); },
     HatPlusImage(), false, 1,
     {"✗ Overlay: the image names acme-board, and there is no /boot/firmware/overlays/acme-board.dtbo: the firmware "
      "finds no overlay to load",
      "    sudo cp acme-board.dtbo /boot/firmware/overlays/"}},
    {"a hat_map entry for the UUID",
     [](TFakeSystemTree& tree) {
       Published(tree);
       Overlay(tree);
       // The entry has the board's UUID and leads to another overlay. That fails the check even
       // though the fields match and the image's own overlay is installed.
       tree.File("/boot/firmware/overlays/hat_map.dtb",
                 HatMapBlob({{"acme-v1", UuidInShownOrder(), "", "", "other-hat,speed=4"}}));
     },
     HatPlusImage(), false, 1,
     {"✗ Overlay: the HAT map /boot/firmware/overlays/hat_map.dtb maps this board (by its UUID, node acme-v1) to "
      "other-hat,speed=4: the firmware loads it instead of the image's acme-board"}},
    {"a hat_map that is no device tree",
     [](TFakeSystemTree& tree) {
       Published(tree), Overlay(tree);
       // Ten bytes are fewer than a device tree header needs, hence the truncation error. The map
       // then cannot be consulted, which gives a warning.
       tree.File("/boot/firmware/overlays/hat_map.dtb", "not a blob");
     },
     HatPlusImage(), false, 1,
     {"⚠ Overlay: the HAT map /boot/firmware/overlays/hat_map.dtb is no device tree blob (FDT_ERR_TRUNCATED): it "
      "may give the board another overlay"}},
};

// Runs of blanks inside a line as one: the table's columns take the widest value's width.
std::string Squeezed(const std::string& text) {
  std::string squeezed;
  // True until a line's first character that is no blank. Indentation is kept as it is, since it
  // tells a hint from a result: "  Field   The Pi" becomes "  Field The Pi".
  bool leading = true;
  for (char c : text) {
    if (c == '\n')
      leading = true;
    else if (c != ' ')
      leading = false;
    else if (!leading && squeezed.back() == ' ')
      continue;
    // Adds the first blank of a run too. By the time back() is asked above, leading is false, so
    // at least one character has been added.
    squeezed += c;
  }
  return squeezed;
}
}  // namespace

TEST(PiCheck, EachTreeGivesItsLinesAndStatus) {
  for (const TPiTree& t : Trees) {
    // A new tree and rig for each case, so that no file or chip content carries over to the next.
    TFakeSystemTree tree;
    TCliRig rig;
    t.build(tree);
    // The root moves each system path into the fake tree, while the output still shows the paths
    // as on a real Pi.
    std::vector<std::string> args = {"pi-check", "--root", tree.Root().folder};
    if (t.fromFile) {
      WriteText(rig / "board.eep", Text(t.image));
      args.push_back(rig / "board.eep");
    } else {
      rig.chip->Load(0, t.image);
    }
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(t.status, r.status) << t.what << "\n" << r.out << r.err;
    // The added line end lets the first line of the output match a pattern that starts with one.
    // Both sides are squeezed, so the expected lines need not know the column widths.
    const std::string out = "\n" + Squeezed(r.out);
    for (const std::string& line : t.lines)
      EXPECT_NE(std::string::npos, out.find("\n" + Squeezed(line) + "\n")) << t.what << ": " << line << "\n" << r.out;
  }
}

TEST(PiCheck, JsonHasOneEntryPerFieldWithBothSides) {
  TFakeSystemTree tree;
  TCliRig rig;
  // Differs from the image's version 1, so that the two sides of one field can be told apart
  // below.
  Published(tree, "0x0002");
  Overlay(tree);
  rig.chip->Load(0, HatPlusImage());
  const TCliResult r = rig.Run({"pi-check", "--json", "--root", tree.Root().folder});
  EXPECT_EQ(1, r.status) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  EXPECT_FALSE(report["passed"].get<bool>());
  std::vector<std::string> steps;
  for (const auto& step : report["steps"]) steps.push_back(step["step"].get<std::string>());
  // Pins the order too, which the indexes 5 and 7 below rely on: a step added in front would shift
  // them.
  EXPECT_EQ((std::vector<std::string>{"hat-node", "vendor", "product", "uuid", "product_id", "product_ver", "custom_0",
                                      "fields", "overlay"}),
            steps);
  const nlohmann::json& version = report["steps"][5];
  EXPECT_EQ("fail", version["result"]);
  EXPECT_EQ("0x0002", version["pi"]);
  EXPECT_EQ("0x0001", version["board"]);
  // The two possible causes of a changed field: the chip changed since the boot, or another board
  // answered then.
  EXPECT_EQ(2u, report["steps"][7]["maybe"].size());
}
