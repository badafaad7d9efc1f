// The kernel's GPIO chips: finding a line by name or by chip and offset, and
// saying what was there when it cannot be had.
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "gpio_lines.h"
#include "gpiod_chip.h"

namespace {
constexpr const char* DevFolder = "/dev";
constexpr const char* ChipPrefix = "gpiochip";
// What another program sees as the line's holder.
constexpr const char* Consumer = "zorvane write protect";

// A chip that failed to open stays in the list with its errno, so that messages can say why it was
// not searched.
struct TChipEntry {
  std::string name, path;
  std::shared_ptr<TGpiodChip> chip;  // nullptr when it could not be opened
  int error = 0;
};

// Every /dev/gpiochipN, in the order of N, each opened if it can be.
std::vector<TChipEntry> AllChips() {
  std::vector<TChipEntry> chips;
  // With an error code given, a /dev that cannot be opened yields an empty list instead of an
  // exception.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(DevFolder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(ChipPrefix, 0) != 0) continue;
    TChipEntry chip{name, entry.path().string(), nullptr, 0};
    chip.chip = TGpiodChip::Open(chip.path, chip.error);
    chips.push_back(std::move(chip));
  }
  // Shorter names first puts gpiochip2 before gpiochip10, which plain text order would reverse.
  // ByName searches in this order, so it also decides which chip wins when two have a line of the
  // same name.
  std::sort(chips.begin(), chips.end(), [](const TChipEntry& a, const TChipEntry& b) {
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
  });
  return chips;
}

std::string PermissionText(const std::string& path, int error) {
  return "Could not open " + path + ": " + std::strerror(error) +
         ". Add the user to the gpio group (sudo usermod -aG gpio $USER) and log in again.";
}

bool IsPermission(int error) { return error == EACCES || error == EPERM; }

// Finishes a sentence the caller began, full stop included, such as "the chips here: gpiochip0 (54
// lines), gpiochip1 (cannot be opened: Permission denied)."
std::string ChipList(const std::vector<TChipEntry>& chips) {
  if (chips.empty()) return "there is no GPIO chip here (no /dev/gpiochipN).";
  std::string text = "the chips here: ";
  for (size_t i = 0; i < chips.size(); ++i) {
    if (i) text += ", ";
    const TChipEntry& c = chips[i];
    text += c.name + (c.chip ? " (" + std::to_string(c.chip->LineCount()) + " lines)"
                             : std::string(" (cannot be opened: ") + std::strerror(c.error) + ")");
  }
  return text + ".";
}

// Shares ownership of the chip, which therefore stays open after the list from AllChips is gone.
struct TFoundLine {
  std::shared_ptr<TGpiodChip> chip;
  std::string chipName;
  unsigned offset = 0;
};

// The chip may be a bare name or a full path: "gpiochip0" is opened as /dev/gpiochip0, while text
// starting with / is used as it stands. The other chips are scanned only to word the message for a
// missing one.
TFoundLine ByChipAndOffset(const TGpioLineSpec& spec) {
  const bool isPath = !spec.chip.empty() && spec.chip.front() == '/';
  const std::string path = isPath ? spec.chip : std::string(DevFolder) + "/" + spec.chip;
  int error = 0;
  std::shared_ptr<TGpiodChip> chip = TGpiodChip::Open(path, error);
  if (!chip) {
    if (IsPermission(error)) throw TGpioError(PermissionText(path, error));
    if (error == ENOENT) throw TGpioError("There is no GPIO chip " + spec.chip + "; " + ChipList(AllChips()));
    throw TGpioError("Could not open " + path + ": " + std::strerror(error) + ".");
  }
  const unsigned count = chip->LineCount();
  // Offsets count from 0, so a chip of 54 lines takes 0 to 53.
  if (spec.offset >= count)
    throw TGpioError(spec.chip + " has " + std::to_string(count) + " lines (0 to " + std::to_string(count - 1) +
                     "): there is no line " + std::to_string(spec.offset) + ".");
  return {chip, spec.chip, spec.offset};
}

// Chips that could not be opened are passed over at first, so a name found on another chip still
// succeeds. Only when no chip has it does a permission error take precedence over "no line is
// named", because the name may be on the chip that stayed closed. Opened chips have error 0 and
// never count there.
TFoundLine ByName(const std::string& name) {
  const std::vector<TChipEntry> chips = AllChips();
  for (const TChipEntry& c : chips)
    if (c.chip)
      if (const std::optional<unsigned> offset = c.chip->FindLine(name)) return {c.chip, c.name, *offset};
  // A chip that could not be searched may hold it.
  for (const TChipEntry& c : chips)
    if (IsPermission(c.error)) throw TGpioError(PermissionText(c.path, c.error));
  throw TGpioError("No GPIO line is named " + name + "; " + ChipList(chips));
}

// An empty holder leaves out the bracketed name, for when it is not known who has the line.
std::string HeldText(const std::string& line, const std::string& holder) {
  return "GPIO line " + line + " is held by another program" + (holder.empty() ? "" : " (\"" + holder + "\")") +
         ": stop it, then try again.";
}

// The line, found and free.
struct TFreeLine {
  TFoundLine found;
  std::string where, shown;  // "gpiochip0:26"; "GPIO26 (gpiochip0:26)"
};

// Look and DriveOutput both start here, so they refuse a missing or held line with the same
// messages. An empty name selects the lookup by chip and offset.
TFreeLine FreeLine(const TGpioLineSpec& spec) {
  TFreeLine free{spec.name.empty() ? ByChipAndOffset(spec) : ByName(spec.name), "", ""};
  free.where = free.found.chipName + ":" + std::to_string(free.found.offset);
  free.shown = spec.name.empty() ? free.where : spec.name + " (" + free.where + ")";
  // The optional is tested, not its text, so a holder with an empty name still counts as one.
  if (const std::optional<std::string> holder = free.found.chip->Holder(free.found.offset))
    throw TGpioError(HeldText(free.shown, *holder));
  return free;
}

// Keeps no state: each call opens the chips afresh, so one that appeared since the last call is
// found.
class TLinuxGpioLines : public TGpioLines {
 public:
  std::string Look(const TGpioLineSpec& spec) override { return FreeLine(spec).where; }

  std::unique_ptr<TGpioHold> DriveOutput(const TGpioLineSpec& spec, int value) override {
    const TFreeLine free = FreeLine(spec);
    const TFoundLine& found = free.found;
    const std::string& line = free.shown;
    int error = 0;
    std::unique_ptr<TGpioHold> hold = TGpiodChip::RequestOutput(found.chip, found.offset, value, Consumer, error);
    if (hold) return hold;
    // Another program can take the line between FreeLine's check and the request. The kernel then
    // answers EBUSY, and the holder's name is not known here.
    if (error == EBUSY) throw TGpioError(HeldText(line, ""));
    if (IsPermission(error)) throw TGpioError(PermissionText(std::string(DevFolder) + "/" + found.chipName, error));
    throw TGpioError("Could not drive GPIO line " + line + ": " + std::strerror(error) + ".");
  }
};
}  // namespace

std::shared_ptr<TGpioLines> LinuxGpioLines() { return std::make_shared<TLinuxGpioLines>(); }
