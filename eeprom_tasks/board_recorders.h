// Where a production run records its boards: the registry that hands out
// every board's serial, MACs and UUID, with the CSV log beside it when one is given.
#pragma once

#include <cstdint>
#include <string>

#include "production_log.h"
#include "production_registry.h"
#include "program_board.h"

class TRegistryRecorder : public TBoardRecorder {
 public:
  // request's time is each board's own; csvLog, when given, is opened before
  // the first board and outlives this recorder.
  TRegistryRecorder(TProductionRegistry& registry, TAllocationRequest request, TProductionLog* csvLog)
      : FRegistry(registry), FRequest(std::move(request)), FLog(csvLog) {}
  TFailure Allocate(TBoardData& board, const std::function<bool()>& stop) override;
  TFailure Record(const TBoardOutcome& board) override;
  TFailure Release() override;
  // The next board's serial as scanned, in place of the next number.
  void ScannedSerial(std::string serial) { FRequest.scannedSerial = std::move(serial); }
  // The last Allocate refused its scanned serial: a passed board has it.
  bool SerialTaken() const { return FSerialTaken; }

 private:
  std::string LogLine(const TBoardOutcome& board, const TBoardFinish& finish) const;

  TProductionRegistry& FRegistry;
  TAllocationRequest FRequest;
  TProductionLog* FLog;
  TBoardRecord FRow;  // of the board allocated last
  bool FSerialTaken = false;
};
