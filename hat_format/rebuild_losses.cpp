/*
 * Compares the decoded image with the content about to replace it and words a question naming what
 * would be lost. Atoms are counted by type first; the GPIO map is judged by its values, and the
 * parts found are then joined into one sentence.
 */
#include "rebuild_losses.h"

#include <algorithm>
#include <vector>

namespace {
std::string Counted(size_t count, const std::string& one, const std::string& many) {
  return count == 1 ? one : std::to_string(count) + " " + many;
}

// An all-zero map sets nothing, so losing it is not worth a question.
bool IsZero(const TheaGPIO& gpio) {
  return gpio.bank_drive == 0 && gpio.power == 0 &&
         std::all_of(gpio.pins.begin(), gpio.pins.end(), [](uint8_t pin) { return pin == 0; });
}

// Without a next map the answer is false, so a map that is not all zero counts as lost.
bool SameMap(const TheaGPIO& gpio, const std::optional<TGpioSettings>& next) {
  return next && gpio.bank_drive == next->bankDrive && gpio.power == next->power && gpio.pins == next->pins;
}
}  // namespace

std::string ValidateDropQuestion(const TDecodedImage& decoded, const TImageContent& next) {
  size_t deviceTrees = 0, customs = 0, others = 0;
  for (const TAtomEntry& e : decoded.entries) {
    if (e.type == atDeviceTree)
      deviceTrees += next.deviceTree.empty();
    else if (e.type == atCustom)
      ++customs;
    else if (e.type == atPowerSupply)
      others += !next.HasPowerAtom();
    else if (e.type != atVendor && e.type != atGPIO)
      ++others;
  }
  std::vector<std::string> lost;
  if (deviceTrees > 0) lost.push_back(Counted(deviceTrees, "the device-tree atom", "device-tree atoms"));
  if (customs > 0) lost.push_back(Counted(customs, "1 custom atom", "custom atoms"));
  if (others > 0) lost.push_back(Counted(others, "1 other atom", "other atoms"));
  if (decoded.hasGpioMap && !IsZero(decoded.atoms.gpio) && !SameMap(decoded.atoms.gpio, next.gpio)) lost.push_back("the GPIO map");
  if (lost.empty()) return "";

  std::string list = lost.front();
  // Two custom atoms and a map read "2 custom atoms and the GPIO map"; with three parts the first
  // two are joined by a comma.
  for (size_t i = 1; i < lost.size(); ++i) list += (i + 1 == lost.size() ? " and " : ", ") + lost[i];
  return "Validate builds a new image from the Vendor page: " + list +
         " of the current image will not be in it. Continue?";
}
