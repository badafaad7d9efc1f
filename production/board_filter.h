// Which rows of the registry an export takes: a time span, a station, a
// result, a serial or a range of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "production_registry.h"

struct TBoardFilter {
  std::optional<int64_t> since, until;  // Unix seconds: since <= time < until
  std::optional<std::string> station, result;
  std::optional<std::string> serialFrom, serialTo;  // a serial alone when no To

  bool Matches(const TBoardRecord& board) const;
};

// An ISO 8601 date ("2026-12-21", the whole day, local) or date and time
// ("2026-12-21T14:00", local without an offset) as Unix seconds: the start of
// it, or with end its end (the next day's start for a date alone).
std::optional<int64_t> ParseIsoTime(const std::string& text, bool end);
