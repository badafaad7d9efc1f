/*
 * Fills a board's values into a template in one pass from left to right, and reports an empty
 * template. Inserted values are not scanned again, so a serial that holds "{mac}" comes out
 * unchanged.
 */
#include "custom_template.h"

#include <utility>

#include "mac_block.h"
#include "uuid_text.h"

namespace {
std::string DateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}
}  // namespace

std::string FillCustomTemplate(const std::string& text, const TBoardData& board) {
  const std::pair<const char*, std::string> fields[] = {
      {"{serial}", board.serial},
      {"{mac}", board.macs.empty() ? "" : board.macs.front()},
      {"{macs}", MacListText(board.macs)},
      {"{uuid}", CanonicalUuidText(board.uuid)},
      {"{date}", DateText(board.when)},
  };
  std::string out;
  for (size_t at = 0; at < text.size();) {
    bool matched = false;
    for (const auto& [name, value] : fields) {
      // "{mac}" and "{macs}" differ in their fifth character, so their order in the table does not
      // matter. Near the end of the text compare sees fewer characters and finds no match.
      if (text.compare(at, std::char_traits<char>::length(name), name) == 0) {
        out += value;
        at += std::char_traits<char>::length(name);
        matched = true;
        break;
      }
    }
    if (!matched) out += text[at++];
  }
  return out;
}

std::string CustomTemplateProblem(const std::string& path, const std::string& text) {
  if (!text.empty()) return "";
  return "the custom template " + path + " is empty: the Pi drops the HAT node for an empty atom.";
}
