#include "production_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text_files.h"

namespace {
[[noreturn]] void Refuse(const std::string& path, const std::string& step, int error) {
  throw FileFailure(path, "Could not " + step + " the log " + path + ": " + std::strerror(error) + ".", error);
}

void WriteWhole(int fd, const std::string& path, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(path, "write to", errno);
    done += static_cast<size_t>(n);
  }
}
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

std::string ProductionLogLine(std::time_t when, const std::string& uuid, bool passed) {
  return ProductionTimeText(when) + "," + uuid + "," + (passed ? BoardPassed : BoardFailed);
}

void AppendProductionLine(const std::string& path, const std::string& line) {
  // Non-blocking, so that a pipe named as the log is refused instead of waited on.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) Refuse(path, "open", errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    Refuse(path, "look at", error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    throw FileFailure(path, "Could not use the log " + path + ": it is not a regular file.");
  }
  try {
    WriteWhole(fd, path, (info.st_size == 0 ? std::string(ProductionLogHeader) + "\n" : "") + line + "\n");
  } catch (...) {
    close(fd);
    throw;
  }
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 || !synced) Refuse(path, "flush", synced ? errno : error);
}
