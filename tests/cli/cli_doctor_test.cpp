// zorvane-cli doctor over fake trees: each tree's lines, its mends and its status.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "cli_rig.h"
#include "fake_system_tree.h"
#include "sim_i2c_stack.h"

namespace {
constexpr uid_t Pi = 4242;  // a user who is not root, whoever runs the tests

// One machine for doctor to examine. The build function fills an empty tree and adjusts the rig,
// then the Doctor test runs the command on that tree and looks for each of lines in its output.
// The lines are matched whole but in no particular order, and additional output is allowed. Two
// placeholders are filled in before matching: "%tree" becomes the tree's folder, and " 0:0 " the
// user and group running the tests.
struct TDoctorTree {
  const char* what;
  std::function<void(TFakeSystemTree&, TCliRig&)> build;
  int status;
  std::vector<std::string> lines;  // each a whole line of standard output
  std::vector<std::string> args = {};  // after doctor --root TREE
};

// The healthy starting point that other rows call first and then damage. A row that replaces
// rig.chip has to do so after this and give the new chip its place again.
void PiFour(TFakeSystemTree& tree, TCliRig& rig) {
  tree.Adapter(0, "i2c-0-mux").Adapter(1, "bcm2835 (i2c@7e804000)").Folder("/sys/module/i2c_dev");
  rig.chip->SetPlace({tree / "/dev/i2c-0", 0x50});
  // The Access line prints the mode, so it is set explicitly; otherwise the result could depend on
  // the umask of whoever runs the tests.
  chmod((tree / "/dev/i2c-0").c_str(), 0660);
}

// The node belongs to whoever runs the tests; the tree's pi is someone else.
void NotRootsNode(TFakeSystemTree& tree, TCliRig& rig, mode_t mode, bool i2cGroup) {
  // Comes first because it creates the node, and it also sets mode 0660, which is replaced below
  // by the mode the row asks for.
  PiFour(tree, rig);
  struct stat node;
  // Changing a file's owner needs root, so the owner is read instead and the fake passwd and group
  // files are written to match. ASSERT returns from this helper alone; the test carries on.
  ASSERT_EQ(0, stat((tree / "/dev/i2c-0").c_str(), &node));
  ASSERT_EQ(0, chmod((tree / "/dev/i2c-0").c_str(), mode));
  // Gives the node's real uid the name "owner", and makes pi a different user. In the group file
  // pi belongs to pi and adm, but not to the node's group, which is called i2c or staff depending
  // on i2cGroup. With 0660 or 0600 that leaves pi without access by any route.
  tree.File("/etc/passwd", "owner:x:" + std::to_string(node.st_uid) + ":0::/:/bin/sh\npi:x:4242:4242:,,,:/home/pi:/bin/bash\n");
  tree.File("/etc/group", "pi:x:4242:\nadm:x:4:pi\n" + std::string(i2cGroup ? "i2c" : "staff") + ":x:" +
                              std::to_string(node.st_gid) + ":\n");
  // Has to equal the 4242 written into the passwd text above, or doctor couldn't print the name pi
  // and its groups.
  rig.user = Pi;
  rig.chip->SetOpenError(EACCES);  // as the kernel refuses pi
}

// Stands before Trees because the table copies it while being initialised. It is compared as a
// whole line, so the four leading spaces that mark a mend and the quoting for the shell both
// count.
const std::string Rule =
    "    echo 'SUBSYSTEM==\"i2c-dev\", GROUP=\"i2c\", MODE=\"0660\"' | sudo tee /etc/udev/rules.d/60-i2c-dev.rules";

// A ✗ line doesn't by itself mean status 1. The rows "a client made with new_device" and "a
// write-protect line held by another program" contain one and still end with 0, as the EEPROM at
// 0x50 can be reached. The rows with status 1 are those where no chip can be read.
const TDoctorTree Trees[] = {
    {"a Pi 4 with i2c-0", PiFour, 0,
     {"✓ I2C buses: /dev/i2c-0 (i2c-0-mux), /dev/i2c-1 (bcm2835 (i2c@7e804000))",
      "✓ i2c-dev: the i2c-dev module is loaded", "✓ HAT ID bus: /dev/i2c-0 (i2c-0-mux)",
      "✓ Access: /dev/i2c-0 is 0:0 0660; 0 may read and write it", "✓ Kernel driver: no kernel driver holds 0x50–0x57",
      "✓ Stack: 0x50 answers (HAT or HAT+)"}},
    {"a Pi 5 with no i2c-0 and no bus 9",
     [](TFakeSystemTree& tree, TCliRig&) {
       // Only bus 1 exists, and the configuration has a line that doesn't concern I2C. So two
       // steps complain: the missing ID bus with two ways to get one, and the boot setting that
       // would enable it.
       tree.Adapter(1, "bcm2835 (i2c@7e804000)").File("/boot/firmware/config.txt", "dtparam=audio=on\n");
     },
     1,
     {"✗ HAT ID bus: no /dev/i2c-0 and no bus 9: make bus 9 on the ID pins now (no reboot), or enable bus 0 and reboot",
      "    sudo dtoverlay i2c-gpio i2c_gpio_sda=0 i2c_gpio_scl=1 bus=9",
      "    # or: echo dtparam=i2c_vc=on | sudo tee -a /boot/firmware/config.txt && sudo reboot",
      "⚠ Boot configuration: dtparam=i2c_vc=on is not set in /boot/firmware/config.txt",
      "    echo dtparam=i2c_vc=on | sudo tee -a /boot/firmware/config.txt && sudo reboot"}},
    {"bus 9 there",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       tree.Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(9, "i2c-gpio-9");
       // The chip moves along to bus 9. Its answer in the Stack line shows that doctor really went
       // on to check the bus it found.
       rig.chip->SetPlace({tree / "/dev/i2c-9", 0x50});
     },
     0,
     {"⚠ HAT ID bus: no /dev/i2c-0; bus 9 is there, /dev/i2c-9 (i2c-gpio-9), and is checked below",
      "    use --device 9", "✓ Stack: 0x50 answers (HAT or HAT+)"}},
    {"at24 bound to 0x50",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       // The of_node folder marks a device that came from the device tree, and the mend is then to
       // unbind the driver. The next at24 row has no such folder, and there the mend is
       // delete_device.
       tree.BoundDriver("0-0050", "at24").Folder("/sys/bus/i2c/devices/0-0050/of_node");
       // The error applies to the whole simulated device, so each address from 0x50 to 0x57 is
       // reported as held, although a driver is bound to 0-0050 alone.
       rig.chip->SetBindError(EBUSY);
     },
     1,
     {"✗ Kernel driver: at24 is bound to 0-0050", "    echo 0-0050 | sudo tee /sys/bus/i2c/drivers/at24/unbind",
      "✗ Stack: 0x50 is held by a kernel driver, 0x51 is held by a kernel driver, 0x52 is held by a kernel driver, "
      "0x53 is held by a kernel driver, 0x54 is held by a kernel driver, 0x55 is held by a kernel driver, 0x56 is "
      "held by a kernel driver, 0x57 is held by a kernel driver; no chip acknowledged at 0x50–0x57 on /dev/i2c-0: "
      "check that the board is fitted and powered"}},
    {"a client made with new_device",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       // No bind error is set here, so 0x50 still answers and the status stays 0 despite the
       // driver at 0x51.
       tree.BoundDriver("0-0051", "at24");
     },
     0, {"✗ Kernel driver: at24 is bound to 0-0051", "    echo 0x51 | sudo tee /sys/bus/i2c/devices/i2c-0/delete_device"}},
    {"no i2c-dev",
     [](TFakeSystemTree& tree, TCliRig&) { tree.Adapter(0, "i2c-0-mux", false).Adapter(1, "bcm2835", false); },
     1,
     {"✗ I2C buses: no /dev/i2c-* node, though the kernel has adapters: /dev/i2c-0 (i2c-0-mux), /dev/i2c-1 (bcm2835)",
      "✗ i2c-dev: the i2c-dev module is not loaded (no /sys/module/i2c_dev)", "    sudo modprobe i2c-dev",
      "    echo i2c-dev | sudo tee /etc/modules-load.d/i2c-dev.conf",
      "✗ HAT ID bus: bus 0 has no /dev/i2c-0: i2c-dev is not loaded"}},
    {"no permission, with an i2c group",
     [](TFakeSystemTree& tree, TCliRig& rig) { NotRootsNode(tree, rig, 0660, true); }, 1,
     {"✗ Access: /dev/i2c-0 is owner:i2c 0660; pi (groups pi, adm) may not read and write it",
      "    sudo adduser pi i2c   # then log in again", "✗ Stack: Could not open " + std::string("%tree") +
      "/dev/i2c-0: Permission denied."}},
    {"no permission, and no i2c group",
     [](TFakeSystemTree& tree, TCliRig& rig) { NotRootsNode(tree, rig, 0600, false); }, 1,
     {"✗ Access: /dev/i2c-0 is owner:staff 0600; pi (groups pi, adm) may not read and write it; there is no i2c group",
      "    sudo groupadd --system i2c", Rule, "    sudo udevadm trigger", "    sudo adduser pi i2c   # then log in again"}},
    {"force_eeprom_read=0",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       tree.File("/boot/firmware/config.txt", "[all]\nforce_eeprom_read=0\ndtoverlay=\ndtparam=i2c_vc=on\n");
     },
     0,
     {"⚠ Boot configuration: force_eeprom_read=0 in line 2 of /boot/firmware/config.txt: the firmware reads no HAT "
      "EEPROM at boot",
      "    sudo sed -i '2s/^/#/' /boot/firmware/config.txt",
      "⚠ Boot configuration: dtoverlay= with no name in line 3 of /boot/firmware/config.txt: the firmware loads no "
      "overlay from the HAT's EEPROM",
      "    sudo sed -i '3s/^/#/' /boot/firmware/config.txt"}},
    {"a stack at 0x50 and 0x51",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       // Both chips share the rig's clock. rig.chip stays the one at 0x50, and only rig.device
       // becomes the stack that answers for both.
       auto second = TSim24Cxx::For(ec32, rig.clock);
       second->SetPlace({tree / "/dev/i2c-0", 0x51});
       rig.device = std::make_shared<TSimI2cStack>(std::vector<std::shared_ptr<TSim24Cxx>>{rig.chip, second});
       // The other location of the file, without /firmware. The expected line names this path,
       // which shows that doctor found it there.
       tree.File("/boot/config.txt", "dtparam=i2c_vc=on\n");
     },
     0,
     {"✓ Stack: 0x50 answers (HAT or HAT+), 0x51 answers (stackable HAT+)",
      "✓ Boot configuration: /boot/config.txt: the firmware reads the HAT EEPROM; dtparam=i2c_vc=on is set"}},
    {"a 24C16",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       rig.chip = TSim24Cxx::For(ec16, rig.clock);
       // PiFour placed the old chip, so the new one needs its place again. A 24C16 takes part of
       // the memory address from the device address, 8 blocks of 256 bytes, and so answers at all
       // eight addresses. Doctor has to report one chip and not a stack of eight.
       rig.chip->SetPlace({tree / "/dev/i2c-0", 0x50});
       rig.device = rig.chip;
     },
     0, {"✓ Stack: a 24C16 at 0x50 (it answers at 0x50–0x57)"}},
    {"a write-protect line, free", PiFour, 0,
     {"✓ Write-protect line: GPIO26 is gpiochip0:26, and no other program holds it"}, {"--wp-gpio", "GPIO26"}},
    {"a write-protect line held by another program",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       // The text has to appear unchanged behind "✗ Write-protect line: ". The chip itself can
       // still be read, so the status is 0.
       rig.gpio->failure = "GPIO line GPIO26 (gpiochip0:26) is held by another program (\"gpioset\"): stop it, then try again.";
     },
     0,
     {"✗ Write-protect line: GPIO line GPIO26 (gpiochip0:26) is held by another program (\"gpioset\"): stop it, then "
      "try again."},
     {"--wp-gpio", "GPIO26"}},
    {"no board",
     [](TFakeSystemTree& tree, TCliRig& rig) {
       PiFour(tree, rig);
       rig.chip->SetPresent(false);
     },
     1, {"✗ Stack: no chip acknowledged at 0x50–0x57 on /dev/i2c-0: check that the board is fitted and powered"}},
};

// Replaces each occurrence of from and continues behind the inserted text, so a replacement that
// contains from isn't replaced again. " 0:0 " with " 1000:1000 " turns "is 0:0 0660; 0 may" into
// "is 1000:1000 0660; 0 may"; the spaces keep the later single 0 out of it. An empty from would
// never end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}
}  // namespace

TEST(Doctor, EachTreeGivesItsLinesAndStatusAndNothingIsWritten) {
  for (const TDoctorTree& t : Trees) {
    TFakeSystemTree tree;
    TCliRig rig;
    t.build(tree, rig);
    // Taken after build, because a row may have put another chip into the rig.
    const std::shared_ptr<TSim24Cxx> chip = rig.chip;
    std::vector<std::string> args = {"doctor", "--root", tree.Root().folder};
    args.insert(args.end(), t.args.begin(), t.args.end());
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(t.status, r.status) << t.what << "\n" << r.out << r.err;
    // The added line break lets the first line of output be matched like the others, as a text
    // between two line breaks. That way a line that merely contains the expected text isn't
    // accepted.
    const std::string out = "\n" + r.out;
    for (const std::string& line : t.lines) {
      const std::string expected = Replaced(Replaced(line, "%tree", tree.Root().folder), " 0:0 ",
                                            " " + std::to_string(getuid()) + ":" + std::to_string(getgid()) + " ");
      EXPECT_NE(std::string::npos, out.find("\n" + expected + "\n")) << t.what << ": " << expected << "\n" << r.out;
    }
    // Looking at a chip must not change it: a single write in the log fails the tree. For the
    // stack this covers the chip at 0x50, the one held in rig.chip.
    for (const auto& transfer : chip->Log()) EXPECT_EQ(TSim24Cxx::TKind::Read, transfer.kind) << t.what;
    EXPECT_TRUE(rig.gpio->events.empty()) << t.what;  // a line is looked at, never driven
  }
}

TEST(Doctor, JsonHasOneEntryPerStepAndTheBusGivenIsTheOneChecked) {
  TFakeSystemTree tree;
  TCliRig rig;
  // Bus 0 is there on purpose, as the bus doctor would otherwise take for the HAT. The chip is on
  // bus 3 at 0x51, so passing depends on --device and --address.
  tree.Adapter(0, "i2c-0-mux").Adapter(3, "CP2112 SMBus Bridge");
  rig.chip->SetPlace({tree / "/dev/i2c-3", 0x51});
  for (const char* device : {"3", "CP2112 SMBus Bridge"}) {
    const TCliResult r = rig.Run({"doctor", "--json", "--root", tree.Root().folder, "--device", device, "--address", "0x51"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    const nlohmann::json report = nlohmann::json::parse(r.out);
    EXPECT_TRUE(report["passed"].get<bool>());
    std::vector<std::string> steps;
    for (const auto& step : report["steps"]) steps.push_back(step["step"].get<std::string>());
    // The order is part of the check, because the lines below pick steps by index: 2 is hat-bus
    // and 5 is stack. This tree has no config.txt and the command no --wp-gpio, and the list holds
    // exactly these six steps.
    EXPECT_EQ((std::vector<std::string>{"buses", "i2c-dev", "hat-bus", "access", "driver", "stack"}), steps);
    EXPECT_EQ("/dev/i2c-3 (CP2112 SMBus Bridge)", report["steps"][2]["seen"]);
    EXPECT_EQ("pass", report["steps"][5]["result"]);
  }
  // Now the chip is somewhere other than the address given. Doctor has to fail, since nothing
  // answers at 0x51, but still report what it found at 0x52 and offer the option that selects it.
  rig.chip->SetPlace({tree / "/dev/i2c-3", 0x52});
  const TCliResult moved = rig.Run({"doctor", "--json", "--root", tree.Root().folder, "--device", "3", "--address", "0x51"});
  EXPECT_EQ(1, moved.status);
  const nlohmann::json stack = nlohmann::json::parse(moved.out)["steps"][5];
  EXPECT_EQ("0x52 answers (stackable power HAT+, first mode); nothing at 0x51", stack["seen"]);
  EXPECT_EQ("--address 0x52", stack["choose"]);
}
