/*
 * Turns a board's outcome and the run's counts into the text of the status label.
 */
#include "production_panel.h"

#include "job_texts.h"
#include "status_line.h"

void TProductionPanel::ShowBoard(const TBoardOutcome& board, const TProductionCounts& counts) {
  const std::string text = BoardStatusText(board.board.serial, board.Passed(), !board.record.Failed(), counts);
  ShowStatusLine(FStatus, text);
}
