// A board's row as the CSV of the log and of registry export gives it, in the
// columns of ProductionLogHeader.
#pragma once

#include <string>
#include <vector>

#include "production_registry.h"

std::vector<std::string> BoardCsvFields(const TBoardRecord& board);
// "0.035": seconds with three decimals, in every locale.
std::string SecondsText(double seconds);
