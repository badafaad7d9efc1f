// The log of a production run: one line per board, "time,uuid,result", in a CSV
// file that gets its header line when this run creates it. Each line is on disk
// before the next board, so that nothing is lost when the run is killed; runs
// sharing a log take turns line by line.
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

class TProductionLog {
 public:
  // Opens the regular file at path for appending, before any board: a log that
  // cannot be opened, or a symbolic link, refuses the run. A file this call
  // creates (exclusively, so that one of two runs starting together does; mode
  // 0640 less the umask) gets the header line. Throws
  // TFailed (FileError) naming the path and the cause.
  explicit TProductionLog(const std::string& path);
  ~TProductionLog();
  TProductionLog(const TProductionLog&) = delete;
  TProductionLog& operator=(const TProductionLog&) = delete;

  // Appends line under an advisory lock and syncs it. A line torn by an earlier
  // failure gets its line end first; a write that fails cuts the file back to
  // where it was. Throws TFailed (FileError).
  void Append(const std::string& line);

 private:
  void AppendLocked(const std::string& line);

  std::string FPath;
  int FFd = -1;
};

// One line into the log at path, opened for it alone.
void AppendProductionLine(const std::string& path, const std::string& line);
