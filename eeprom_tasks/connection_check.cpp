/*
 * Checks step by step whether the HAT's EEPROM can be reached, and gives the commands that mend
 * what is in the way. The buses and the module come first, then the choice of one node; access
 * rights, kernel drivers and the probe of the addresses all work on that node and are left out
 * when there is none. The write-protect line and the boot configuration are looked at
 * independently of it. The system's files are read below the request's root, so paths to open and
 * paths to show are kept apart. The commands are only put into the report, never run here.
 */
#include "connection_check.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "boot_config.h"
#include "chip_access.h"
#include "chip_tasks.h"
#include "i2c_buses.h"
#include "option_names.h"
#include "user_accounts.h"

namespace {
// Both ends are included: eight addresses.
constexpr int FirstProbe = 0x50, LastProbe = 0x57;
constexpr int HatIdBus = 0, PlatformRouteBus = 9;
const char* const LoadI2cDev = "sudo modprobe i2c-dev";
const char* const KeepI2cDev = "echo i2c-dev | sudo tee /etc/modules-load.d/i2c-dev.conf";
const char* const UdevRule =
    "echo 'SUBSYSTEM==\"i2c-dev\", GROUP=\"i2c\", MODE=\"0660\"' | sudo tee /etc/udev/rules.d/60-i2c-dev.rules";

TCheckLine Line(const char* key, const char* title, TCheckMark mark, std::string seen,
                std::vector<std::string> mend = {}) {
  TCheckLine line;
  line.key = key;
  line.title = title;
  line.mark = mark;
  line.seen = std::move(seen);
  line.mend = std::move(mend);
  return line;
}

std::string BusText(const TI2cBus& bus) {
  return I2cNodePath(bus.number) + (bus.adapterName.empty() ? "" : " (" + bus.adapterName + ")");
}

// The result points into buses, so it is valid only while that vector lives unchanged; null when
// no bus has the number.
const TI2cBus* BusNumbered(const std::vector<TI2cBus>& buses, int number) {
  for (const TI2cBus& bus : buses)
    if (bus.number == number) return &bus;
  return nullptr;
}

std::string ModeText(mode_t mode) {
  char text[8];
  // Pads to four octal digits, the way chmod takes them: read and write for owner and group shows
  // as 0660.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
  return text;
}

std::string RangeText() { return EepromAddressText(FirstProbe) + "\u2013" + EepromAddressText(LastProbe); }

// Comments a line of the boot configuration out, keeping it for the record.
std::string CommentOut(const TBootConfig& config, size_t line) {
  return "sudo sed -i '" + std::to_string(line) + "s/^/#/' " + config.path;
}

TCheckLine BusesLine(const std::vector<TI2cBus>& buses) {
  std::string nodes, adapters;
  for (const TI2cBus& bus : buses) {
    // Sorts each bus into one of two lists by whether it has a node. A single node is enough to
    // pass, and the adapters without one are then not mentioned.
    std::string& list = bus.hasNode ? nodes : adapters;
    list += (list.empty() ? "" : ", ") + BusText(bus);
  }
  if (!nodes.empty()) return Line("buses", "I2C buses", TCheckMark::Pass, nodes);
  if (!adapters.empty())
    return Line("buses", "I2C buses", TCheckMark::Fail, "no /dev/i2c-* node, though the kernel has adapters: " + adapters,
                {LoadI2cDev});
  return Line("buses", "I2C buses", TCheckMark::Fail, "no I2C bus at all (no /dev/i2c-*, nothing in /sys/bus/i2c/devices)",
              {LoadI2cDev});
}

TCheckLine ModuleLine(bool loaded) {
  if (loaded) return Line("i2c-dev", "i2c-dev", TCheckMark::Pass, "the i2c-dev module is loaded");
  return Line("i2c-dev", "i2c-dev", TCheckMark::Fail, "the i2c-dev module is not loaded (no /sys/module/i2c_dev)",
              {LoadI2cDev, KeepI2cDev});
}

// The node to probe: the path to open and the name to show it by.
struct TNode {
  // open may lie below the request's root, while shown is the name the user knows. bus stays
  // negative when the path gives no bus number, and the driver check is then skipped.
  std::string open, shown;
  int bus = -1;
};

// The node to probe and the line that says which; no node when there is none.
std::pair<std::optional<TNode>, TCheckLine> HatBus(const TConnectionRequest& request, const std::vector<TI2cBus>& buses,
                                                   bool loaded, const std::optional<TBootConfig>& config) {
  // A path given in the request decides alone, with no fallback to another bus. Without one, bus 0
  // is preferred, then bus 9 with a warning, and otherwise the line says how to get either.
  const char* key = "hat-bus";
  const char* title = "HAT ID bus";
  const auto nodeOf = [&](int number) {
    return TNode{request.root.Path(I2cNodePath(number)), I2cNodePath(number), number};
  };
  if (!request.devicePath.empty()) {
    TNode node{request.devicePath, request.devicePath, I2cBusNumberOf(request.devicePath)};
    // A path the system names, not yet under the root, is read there too.
    const std::string top = request.root.Path("/");
    // With a root at /mnt/pi, /dev/i2c-1 is opened as /mnt/pi/dev/i2c-1. A path that already
    // starts with the root is left alone, or it would be prefixed twice, and so is a relative one.
    // front() needs the non-empty path tested above.
    if (top != "/" && node.open.front() == '/' && node.open.compare(0, top.size(), top) != 0)
      node.open = request.root.Path(node.open);
    // Shows the system's own name for a node below the root, also when the caller gave the longer
    // path.
    if (node.bus >= 0 && node.open == request.root.Path(I2cNodePath(node.bus))) node.shown = I2cNodePath(node.bus);
    const TI2cBus* bus = BusNumbered(buses, node.bus);
    // A default root, because open already carries the request's root. AccessLine looks up the
    // owner in the same way.
    if (TSystemRoot{}.Exists(node.open))
      return {node, Line(key, title, TCheckMark::Pass, bus ? BusText(*bus) : node.shown)};
    // With the module loaded, loading it again would not help, so the advice is to list the nodes
    // that exist.
    return {std::nullopt, Line(key, title, TCheckMark::Fail, "no " + node.shown,
                               loaded ? std::vector<std::string>{"ls /dev/i2c-*"} : std::vector<std::string>{LoadI2cDev})};
  }
  const TI2cBus* zero = BusNumbered(buses, HatIdBus);
  if (zero && zero->hasNode) return {nodeOf(HatIdBus), Line(key, title, TCheckMark::Pass, BusText(*zero))};
  // Loaded is also true when any bus has a node, so in this case bus 9 has none either and loading
  // the module is the step to take first.
  if (zero && !loaded)
    return {std::nullopt,
            Line(key, title, TCheckMark::Fail, "bus 0 has no /dev/i2c-0: i2c-dev is not loaded", {LoadI2cDev})};
  const TI2cBus* route = BusNumbered(buses, PlatformRouteBus);
  if (route && route->hasNode) {
    // A warning and not a pass: the node is probed all the same, but the user is told to choose
    // bus 9.
    TCheckLine line = Line(key, title, TCheckMark::Warning,
                           "no /dev/i2c-0; bus 9 is there, " + BusText(*route) + ", and is checked below");
    line.choose = TSetting::Device;
    line.chooseValue = std::to_string(PlatformRouteBus);
    return {nodeOf(PlatformRouteBus), line};
  }
  // Without a configuration that could be read, the path is built from the boot partition, so the
  // advice still names a file.
  const std::string configPath = config ? config->path : BootPartition(request.root) + "/config.txt";
  return {std::nullopt,
          Line(key, title, TCheckMark::Fail,
               "no /dev/i2c-0 and no bus 9: make bus 9 on the ID pins now (no reboot), or enable bus 0 and reboot",
               {"sudo dtoverlay i2c-gpio i2c_gpio_sda=0 i2c_gpio_scl=1 bus=9",
                "# or: echo dtparam=i2c_vc=on | sudo tee -a " + configPath + " && sudo reboot"})};
}

TCheckLine AccessLine(const TConnectionRequest& request, const TNode& node) {
  const char* key = "access";
  const char* title = "Access";
  const std::string& path = node.shown;
  const std::optional<TFileOwner> owner = TSystemRoot{}.Owner(node.open);
  if (!owner) return Line(key, title, TCheckMark::Fail, "cannot look at " + path);
  const TUserAccounts accounts(request.root);
  const std::string user = accounts.UserName(request.user);
  const std::vector<gid_t> groups = accounts.GroupsOf(request.user);
  const bool inGroup = std::find(groups.begin(), groups.end(), owner->group) != groups.end();
  std::string seen = path + " is " + accounts.UserName(owner->user) + ":" + accounts.GroupName(owner->group) + " " +
                     ModeText(owner->mode) + "; " + user;
  // Reading and writing must both be allowed by the same class: mode 0640 gives the group 0040,
  // not 0060, and does not count. For a node root:i2c with 0660, membership of i2c is enough. User
  // 0 passes whatever the mode.
  const bool allowed = request.user == 0 || (owner->user == request.user && (owner->mode & 0600) == 0600) ||
                       (inGroup && (owner->mode & 0060) == 0060) || (owner->mode & 0006) == 0006;
  if (allowed) return Line(key, title, TCheckMark::Pass, seen + " may read and write it");
  std::string groupNames;
  for (gid_t group : groups) groupNames += (groupNames.empty() ? "" : ", ") + accounts.GroupName(group);
  seen += " (groups " + (groupNames.empty() ? std::string("none") : groupNames) + ") may not read and write it";
  const std::string join = "sudo adduser " + user + " i2c   # then log in again";
  const std::optional<gid_t> i2c = accounts.GroupId("i2c");
  // The group has to be created before the rule that names it and before the user can join it,
  // hence the order of the commands.
  if (!i2c)
    return Line(key, title, TCheckMark::Fail, seen + "; there is no i2c group",
                {"sudo groupadd --system i2c", UdevRule, "sudo udevadm trigger", join});
  const bool groupMember = std::find(groups.begin(), groups.end(), *i2c) != groups.end();
  std::vector<std::string> mend;
  // Each half is advised only where it is needed: a root:i2c node with 0660 needs just the user to
  // join, a root:root one with 0600 needs the rule too. The list cannot end up empty here, since a
  // member of i2c on a node that group may read and write was already allowed above.
  if (owner->group != *i2c || (owner->mode & 0060) != 0060) mend = {UdevRule, "sudo udevadm trigger"};
  if (!groupMember) mend.push_back(join);
  return Line(key, title, TCheckMark::Fail, seen, mend);
}

// Looks at every address in the range, not only the requested one, and adds one command for each
// driver found.
TCheckLine DriverLine(const TSystemRoot& root, int bus) {
  std::string seen;
  std::vector<std::string> mend;
  for (int address = FirstProbe; address <= LastProbe; ++address) {
    const std::string driver = BoundI2cDriver(root, bus, address);
    if (driver.empty()) continue;
    const std::string client = I2cClientName(bus, address);
    seen += (seen.empty() ? "" : ", ") + driver + " is bound to " + client;
    // A client from the device tree comes back at boot: unbind it; one made with new_device can go.
    if (root.Exists("/sys/bus/i2c/devices/" + client + "/of_node"))
      mend.push_back("echo " + client + " | sudo tee /sys/bus/i2c/drivers/" + driver + "/unbind");
    else
      mend.push_back("echo " + EepromAddressText(address) + " | sudo tee /sys/bus/i2c/devices/i2c-" +
                     std::to_string(bus) + "/delete_device");
  }
  if (seen.empty()) return Line("driver", "Kernel driver", TCheckMark::Pass, "no kernel driver holds " + RangeText());
  return Line("driver", "Kernel driver", TCheckMark::Fail, seen, mend);
}

std::string ClassOf(int address) {
  for (const TEepromAddressUse& use : EepromAddressUses)
    if (use.address == address) return use.meaning;
  return "no HAT+ address";
}

// Probes the whole range, so that a board set to another address is found and can be suggested.
// answered is set only when the probing gets through; on an early return it keeps the caller's
// value.
TCheckLine StackLine(const TConnectionRequest& request, const TNode& node, std::shared_ptr<TI2cDevice> device,
                     std::shared_ptr<TClock> clock, bool& answered) {
  const char* key = "stack";
  const char* title = "Stack";
  std::vector<int> answering, held;
  for (int address = FirstProbe; address <= LastProbe; ++address) {
    TChipAccess chip({node.open, address}, device, clock);
    const TPresence presence = ChipPresence(chip);
    if (presence.answers) answering.push_back(address);
    if (!presence.failure.Failed()) continue;
    // A busy address is noted and the probing goes on, because a driver on one address says
    // nothing about the others. Any other failure ends the check with its own text.
    if (std::find(presence.failure.hints.begin(), presence.failure.hints.end(), THint::AddressBusy) !=
        presence.failure.hints.end()) {
      held.push_back(address);
      continue;
    }
    return Line(key, title, TCheckMark::Fail, presence.failure.detail);
  }
  answered = std::find(answering.begin(), answering.end(), request.address) != answering.end();
  std::string seen;
  // 0x57 - 0x50 + 1 = 8 answers. A 24C16 uses the three low address bits to select one of its
  // eight 256-byte blocks, so a single chip answers at all of them; listing eight boards would
  // mislead.
  if (answering.size() == LastProbe - FirstProbe + 1) {
    seen = "a 24C16 at " + EepromAddressText(FirstProbe) + " (it answers at " + RangeText() + ")";
  } else {
    for (int address : answering)
      seen += (seen.empty() ? "" : ", ") + EepromAddressText(address) + " answers (" + ClassOf(address) + ")";
  }
  for (int address : held) seen += (seen.empty() ? "" : ", ") + EepromAddressText(address) + " is held by a kernel driver";
  if (answering.empty()) {
    // Addresses held by a driver may already be in the text, so this is joined to them with a
    // semicolon.
    seen += (seen.empty() ? "" : "; ") + std::string("no chip acknowledged at ") + RangeText() + " on " + node.shown +
            ": check that the board is fitted and powered";
    return Line(key, title, TCheckMark::Fail, seen);
  }
  if (answered) return Line(key, title, TCheckMark::Pass, seen);
  TCheckLine line = Line(key, title, TCheckMark::Fail, seen + "; nothing at " + EepromAddressText(request.address));
  line.choose = TSetting::Address;
  // The addresses were probed in ascending order, so the lowest one that answers is suggested.
  line.chooseValue = EepromAddressText(answering.front());
  return line;
}

// Needs both plan.line and plan.gpio, which CheckConnection tests before the call.
TCheckLine WriteProtectLine(const TWriteProtectPlan& plan) {
  const char* key = "write-protect";
  const char* title = "Write-protect line";
  const std::string name = plan.line->line.Text();
  try {
    // Look reports a line it cannot give by throwing, so reaching the return is what makes the
    // step pass.
    const std::string where = plan.gpio->Look(plan.line->line);
    return Line(key, title, TCheckMark::Pass,
                (where == name ? name : name + " is " + where) + ", and no other program holds it");
  } catch (const TGpioError& error) {
    return Line(key, title, TCheckMark::Fail, error.what());
  }
}

void AddBootLines(const TBootConfig& config, bool busZeroMissing, std::vector<TCheckLine>& lines) {
  const char* key = "boot-config";
  const char* title = "Boot configuration";
  // Several warnings can apply at once; the pass line is added only if the count has not grown by
  // the end.
  const size_t before = lines.size();
  // The line number doubles as the flag: 0 means that the setting was not found.
  if (config.forceEepromReadOff)
    lines.push_back(Line(key, title, TCheckMark::Warning,
                         "force_eeprom_read=0 in line " + std::to_string(config.forceEepromReadOff) + " of " +
                             config.path + ": the firmware reads no HAT EEPROM at boot",
                         {CommentOut(config, config.forceEepromReadOff)}));
  if (config.bareDtoverlay)
    lines.push_back(Line(key, title, TCheckMark::Warning,
                         "dtoverlay= with no name in line " + std::to_string(config.bareDtoverlay) + " of " + config.path +
                             ": the firmware loads no overlay from the HAT's EEPROM",
                         {CommentOut(config, config.bareDtoverlay)}));
  // Reported only while bus 0 has no node; with the node there, the missing setting stands in
  // nobody's way.
  if (!config.i2cVcOn && busZeroMissing)
    lines.push_back(Line(key, title, TCheckMark::Warning, "dtparam=i2c_vc=on is not set in " + config.path,
                         {"echo dtparam=i2c_vc=on | sudo tee -a " + config.path + " && sudo reboot"}));
  if (lines.size() == before)
    lines.push_back(Line(key, title, TCheckMark::Pass,
                         config.path + ": the firmware reads the HAT EEPROM" +
                             (config.i2cVcOn ? "; dtparam=i2c_vc=on is set" : "")));
}
}  // namespace

TCheckReport CheckConnection(const TConnectionRequest& request, std::shared_ptr<TI2cDevice> device,
                             std::shared_ptr<TClock> clock) {
  TCheckReport report;
  const std::vector<TI2cBus> buses = I2cBuses(request.root);
  const bool anyNode = std::any_of(buses.begin(), buses.end(), [](const TI2cBus& bus) { return bus.hasNode; });
  // Built into the kernel, i2c-dev has no module folder, but its nodes are there.
  const bool loaded = I2cDevLoaded(request.root) || anyNode;
  const std::optional<TBootConfig> config = ReadBootConfig(request.root);
  report.lines.push_back(BusesLine(buses));
  report.lines.push_back(ModuleLine(loaded));
  // node is empty when there is nothing to probe, and busLine then says why.
  auto [node, busLine] = HatBus(request, buses, loaded, config);
  report.lines.push_back(busLine);
  if (node) {
    report.lines.push_back(AccessLine(request, *node));
    if (node->bus >= 0) report.lines.push_back(DriverLine(request.root, node->bus));
    // The only step that sets passed. A failed mark on another line leaves it alone, and without a
    // node it stays false.
    report.lines.push_back(StackLine(request, *node, device, clock, report.passed));
  }
  if (request.writeProtect.line && request.writeProtect.gpio)
    report.lines.push_back(WriteProtectLine(request.writeProtect));
  if (config) {
    const TI2cBus* zero = BusNumbered(buses, HatIdBus);
    // An adapter without its node counts as missing too, as it does in the choice of the bus.
    AddBootLines(*config, !zero || !zero->hasNode, report.lines);
  }
  return report;
}
