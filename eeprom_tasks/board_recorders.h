// The places a production run records its boards: the CSV log alone (a fresh
// UUID for each board), or the registry that hands out every board's serial,
// MACs and UUID, with the CSV log beside it when one is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "production_registry.h"
#include "program_board.h"

class TCsvBoardLog : public TBoardRecorder {
 public:
  explicit TCsvBoardLog(std::string path) : FPath(std::move(path)) {}
  TFailure Allocate(TBoardData& board) override;
  TFailure Record(const TBoardOutcome& board) override;

 private:
  std::string FPath;
};

class TRegistryRecorder : public TBoardRecorder {
 public:
  // request's time is each board's own.
  TRegistryRecorder(TProductionRegistry& registry, TAllocationRequest request, std::optional<std::string> csvLog)
      : FRegistry(registry), FRequest(std::move(request)), FLog(std::move(csvLog)) {}
  TFailure Allocate(TBoardData& board) override;
  TFailure Record(const TBoardOutcome& board) override;

 private:
  TProductionRegistry& FRegistry;
  TAllocationRequest FRequest;
  std::optional<std::string> FLog;
  int64_t FBoardId = 0;
};
