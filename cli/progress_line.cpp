/*
 * Lays out a progress line with padded columns, so that the bar stays in place while the count
 * grows.
 */
#include "progress_line.h"

#include <algorithm>

#include "number_text.h"

namespace {
constexpr size_t BarWidth = 30;
// A minimum only: a longer phase word is kept whole and moves the rest to the right.
constexpr size_t PhaseWidth = 9;  // "Verifying"

std::string PaddedRight(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}
}  // namespace

std::string ProgressLine(TChipPhase phase, uint32_t done, uint32_t total) {
  std::string word = PhaseWord(phase);
  word.resize(std::max(word.size(), PhaseWidth), ' ');
  const std::string totalText = CountText(total);
  // The product is taken in 64 bits so that large counts cannot overflow it. 1,024 of 4,096 gives
  // 30720 / 4096, so 7 cells are filled; a total of 0 shows a full bar, and a count past the total
  // stops at 30.
  const size_t filled = total == 0 ? BarWidth : std::min<uint64_t>(BarWidth, uint64_t{done} * BarWidth / total);
  return word + " " + PaddedRight(CountText(done), totalText.size()) + " of " + totalText + " bytes [" +
         std::string(filled, '#') + std::string(BarWidth - filled, ' ') + "]";
}
