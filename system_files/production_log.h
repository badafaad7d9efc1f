// The log of a production run: one line per board, "time,uuid,result", in a CSV
// file that gets its header line when new. Each line is on disk before the next
// board, so that nothing is lost when the run is killed.
#pragma once

#include <ctime>
#include <string>

constexpr const char* ProductionLogHeader = "time,uuid,result";
constexpr const char* BoardPassed = "passed";
constexpr const char* BoardFailed = "failed";

// "2026-12-21T14:03:05+01:00": the local time with its offset from UTC.
std::string ProductionTimeText(std::time_t when);

// "2026-12-21T14:03:05+01:00,f325ec9b-256a-49ef-800b-06e10b83ccf4,passed".
std::string ProductionLogLine(std::time_t when, const std::string& uuid, bool passed);

// Appends line to the log at path, creating it with the header line first when it
// does not exist, and syncs it. Throws TFailed (FileError) naming the path and the cause.
void AppendProductionLine(const std::string& path, const std::string& line);
