#include "production_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text_files.h"

namespace {
[[noreturn]] void Refuse(const std::string& path, const std::string& step, int error) {
  throw FileFailure(path, "Could not " + step + " the log " + path + ": " + std::strerror(error) + ".", error);
}

// Releases the lock however the append ends.
struct TFileLock {
  // Takes over a lock already held on fd; it does not lock by itself.
  explicit TFileLock(int fd) : fd(fd) {}
  ~TFileLock() { flock(fd, LOCK_UN); }
  int fd;
};

// Non-blocking, so that a pipe named as the log is refused instead of waited on;
// never through a symbolic link, so that a jig run as root appends to no file
// the link was pointed at.
constexpr int OpenFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
// The boards' UUIDs and results are the maker's, not every user's.
constexpr mode_t NewLogMode = 0640;
}  // namespace

std::string ProductionTimeText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string time = stamp;
  time.insert(time.size() - 2, ":");  // +0100 as +01:00
  return time;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (&field != &fields.front()) line += ',';
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (const char c : field) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line;
}

TProductionLog::TProductionLog(const std::string& path) : FPath(path) {
  FFd = open(path.c_str(), OpenFlags | O_CREAT | O_EXCL, NewLogMode);
  const bool created = FFd >= 0;
  if (!created && errno == EEXIST) FFd = open(path.c_str(), OpenFlags);
  if (FFd < 0 && errno == ELOOP)
    throw FileFailure(path, "Could not use the log " + path + ": it is a symbolic link; name the file itself.");
  if (FFd < 0) Refuse(path, "open", errno);
  struct stat info {};
  if (fstat(FFd, &info) != 0) {
    const int error = errno;
    close(FFd);
    Refuse(path, "look at", error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(FFd);
    throw FileFailure(path, "Could not use the log " + path + ": it is not a regular file.");
  }
  if (!created) {
    // Its first line tells its columns: a header of three goes on with three.
    char head[64] = {};
    const ssize_t got = pread(FFd, head, sizeof head - 1, 0);
    const std::string first(head, got > 0 ? static_cast<size_t>(got) : 0);
    FThreeColumns = first.substr(0, first.find('\n')) == ThreeColumnLogHeader;
    return;
  }
  try {
    Append(ProductionLogHeader);
  } catch (...) {
    close(FFd);
    unlink(path.c_str());  // no header, no log: the next run makes it anew
    throw;
  }
}

TProductionLog::~TProductionLog() { close(FFd); }

void TProductionLog::Append(const std::string& line) {
  if (flock(FFd, LOCK_EX) != 0) Refuse(FPath, "lock", errno);
  const TFileLock held(FFd);
  AppendLocked(line);
}

void TProductionLog::AppendLocked(const std::string& line) {
  struct stat info {};
  // Measured under the lock, so the size marks both the last byte to check and the place to cut
  // back to.
  if (fstat(FFd, &info) != 0) Refuse(FPath, "look at", errno);
  // An empty file keeps this value and so gets no blank first line; one ending in "pas" gets a
  // line end before the new line.
  char last = '\n';
  if (info.st_size > 0 && pread(FFd, &last, 1, info.st_size - 1) != 1) Refuse(FPath, "read", errno);
  const std::string text = (last == '\n' ? "" : "\n") + line + "\n";
  if (const int error = WriteAll(FFd, text)) {
    // No half line left for the next run to glue its own onto.
    const bool cut = ftruncate(FFd, info.st_size) == 0;
    throw FileFailure(FPath,
                      "Could not write to the log " + FPath + ": " + std::strerror(error) + "." +
                          (cut ? " The log is as it was before." : " The log may end in part of a line."),
                      error);
  }
  if (fsync(FFd) != 0) Refuse(FPath, "flush", errno);
}

void AppendProductionLine(const std::string& path, const std::string& line) { TProductionLog(path).Append(line); }
