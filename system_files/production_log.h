// The log of a production run: one line per board, "time,uuid,result" and the
// rest of its record after them, in a CSV file that gets its header line when
// this run creates it; a log of the first three columns alone goes on so. Each line is on disk
// before the next board, so that nothing is lost when the run is killed; runs
// sharing a log take turns line by line.
#pragma once

#include <ctime>
#include <string>
#include <vector>

constexpr const char* ProductionLogHeader =
    "time,uuid,result,serial,macs,station,operator,device,address,reason,image_sha256,readback_sha256,seconds,note";
// The header of the logs written before the rest of the record was.
constexpr const char* ThreeColumnLogHeader = "time,uuid,result";
constexpr size_t ThreeColumns = 3;
constexpr const char* BoardPassed = "passed";
constexpr const char* BoardFailed = "failed";

// "2026-12-21T14:03:05+01:00": the local time with its offset from UTC.
std::string ProductionTimeText(std::time_t when);

// The fields as one CSV line: a field holding a comma, a quote or a line end
// in quotes, its quotes doubled.
std::string CsvLine(const std::vector<std::string>& fields);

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

  // The log was made with time,uuid,result alone: its lines keep to those.
  bool HasThreeColumns() const { return FThreeColumns; }

  // Appends line under an advisory lock and syncs it. A line torn by an earlier
  // failure gets its line end first; a write that fails cuts the file back to
  // where it was. Throws TFailed (FileError).
  void Append(const std::string& line);

 private:
  void AppendLocked(const std::string& line);

  std::string FPath;
  int FFd = -1;
  bool FThreeColumns = false;
};

// One line into the log at path, opened for it alone.
void AppendProductionLine(const std::string& path, const std::string& line);
