#include "production_panel.h"

#include "job_texts.h"

void TProductionPanel::ShowBoard(const TBoardOutcome& board, const TProductionCounts& counts) {
  const std::string text = BoardStatusText(board.board.serial, board.Passed(), !board.record.Failed(), counts);
  FStatus.set_text(text);
  // The status's tooltip holds it whole: a long one gives way to the menu.
  FStatus.set_tooltip_text(text);
  // Hidden while empty: an empty label would be a Tab stop that says nothing.
  FStatus.set_visible(!text.empty());
}
