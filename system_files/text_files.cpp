#include "text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "number_text.h"

namespace {
// The kernel's own limit on links followed while resolving one path.
constexpr int MaxLinkDepth = 40;

[[noreturn]] void ThrowWriteFailure(const std::string& path, const std::string& cause, int error = 0) {
  throw FileFailure(path, "Could not write " + path + ": " + cause + ". An existing file there is unchanged.", error);
}

[[noreturn]] void ThrowWriteError(const std::string& path, const std::string& step, int error) {
  ThrowWriteFailure(path, (step.empty() ? "" : step + ": ") + std::strerror(error), error);
}

[[noreturn]] void ThrowReadFailure(const std::string& path, const std::string& cause, int error = 0) {
  throw FileFailure(path, "Could not read " + path + ": " + cause + ".", error);
}

// Why a file of this mode is neither read nor written: reading a pipe or a device
// can wait for ever or never end, and writing one is no safe replace.
std::string NotRegularCause(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  const char* kind = S_ISFIFO(mode)  ? "a named pipe (FIFO)"
                     : S_ISCHR(mode) ? "a character device"
                     : S_ISBLK(mode) ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something other than a file";
  return std::string("it is ") + kind + ", not a regular file";
}

std::string LimitText() { return CountText(MaxReadBytes) + " bytes (" + std::to_string(MaxReadBytes >> 20) + " MiB)"; }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a write ends up at once every symbolic link is followed; it need not exist.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < MaxLinkDepth; ++depth) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return current;
      ThrowWriteError(path, "cannot look at " + current, errno);
    }
    if (!S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
    if (length < 0) ThrowWriteError(path, "cannot read the link " + current, errno);
    const std::string next(target, static_cast<size_t>(length));
    current = !next.empty() && next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  ThrowWriteError(path, "following its links", ELOOP);
}

// The descriptor a name such as /dev/stdout or /dev/fd/3 stands for. It is open
// already, as the shell redirected it: written at its own offset (after what came
// before it, appended where the shell appends), never replaced by another file.
std::optional<int> DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string number = path.substr(prefix.size());
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stoi(number);
  }
  return std::nullopt;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The owner and permissions the file written beside the target is to get.
struct TFileRights {
  mode_t mode;
  uid_t owner = static_cast<uid_t>(-1);  // -1: the writer's own
  gid_t group = static_cast<gid_t>(-1);
};

void WriteBeside(const std::string& path, const std::string& target, const TFileRights& rights,
                 const std::string& text) {
  const std::string folder = FolderOf(target);
  std::string temporary = folder + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  const int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) ThrowWriteError(path, "cannot create a temporary file in " + folder, errno);
  std::string step;
  int error = 0;
  // Giving a file away is root's alone (this tool often runs as root); a plain user
  // keeps the file as their own, as with any editor's save.
  if (fchown(fd, rights.owner, rights.group) != 0 && errno != EPERM) {
    error = errno;
    step = "setting the owner of " + temporary;
  } else if (fchmod(fd, rights.mode) != 0) {
    error = errno;
    step = "setting the permissions of " + temporary;
  } else if ((error = WriteAll(fd, text)) != 0) {
    step = "writing " + temporary;
  } else if (fsync(fd) != 0) {
    error = errno;
    step = "flushing " + temporary;
  }
  if (close(fd) != 0 && !error) {
    error = errno;
    step = "closing " + temporary;
  }
  if (!error && rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    step = "replacing " + target;
  }
  if (error) {
    unlink(temporary.c_str());
    ThrowWriteError(path, step, error);
  }
  // Makes the rename itself durable; the new file is complete whether or not this works.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}
}  // namespace

int WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

TFailed FileFailure(const std::string& path, const std::string& detail, int osError) {
  TFailure failure;
  failure.kind = TFailureKind::FileError;
  failure.detail = detail;
  failure.file = path;
  failure.osError = osError;
  return TFailed(std::move(failure));
}

std::string ReadFileText(const std::string& path) {
  // Looked at before it is opened: opening some devices already does something.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) ThrowReadFailure(path, std::strerror(errno), errno);
  if (!S_ISREG(info.st_mode)) ThrowReadFailure(path, NotRegularCause(info.st_mode));
  // Without waiting, and looked at again, in case the name now leads elsewhere.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowReadFailure(path, std::strerror(errno), errno);
  std::string cause;
  std::string text;
  if (fstat(fd, &info) != 0) {
    cause = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    cause = NotRegularCause(info.st_mode);
  } else if (static_cast<uint64_t>(info.st_size) > MaxReadBytes) {
    cause = "the file holds " + CountText(static_cast<uint64_t>(info.st_size)) + " bytes, more than the " +
            LimitText() + " any image file needs";
  } else {
    char chunk[65536];
    for (;;) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        cause = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      text.append(chunk, static_cast<size_t>(n));
      // A file that grows while it is read, or tells too small a size, stops here all the same.
      if (text.size() > MaxReadBytes) {
        cause = "the file grew beyond the " + LimitText() + " any image file needs while it was read";
        break;
      }
    }
  }
  close(fd);
  if (!cause.empty()) ThrowReadFailure(path, cause);
  return text;
}

namespace {
// mode: the new file's whatever the old one had; nullopt: the old one's, or 0666 less the umask.
void Replace(const std::string& path, const std::string& text, std::optional<mode_t> mode) {
  const std::string target = FollowLinks(path);
  struct stat info;
  if (stat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) ThrowWriteError(path, "cannot look at " + target, errno);
    WriteBeside(path, target, {mode.value_or(NewFileMode())}, text);
  } else if (!S_ISREG(info.st_mode)) {
    ThrowWriteFailure(path, NotRegularCause(info.st_mode));
  } else {
    WriteBeside(path, target, {mode.value_or(info.st_mode & 07777), info.st_uid, info.st_gid}, text);
  }
}
}  // namespace

void ReplaceFileText(const std::string& path, const std::string& text) { Replace(path, text, std::nullopt); }

void ReplacePrivateFileText(const std::string& path, const std::string& text) { Replace(path, text, 0600); }

bool IsStreamFile(const std::string& path) {
  if (DescriptorNamed(path)) return true;
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

bool IsStandardOutput(const std::string& path) {
  if (DescriptorNamed(path) == STDOUT_FILENO) return true;
  struct stat target, out;
  return stat(path.c_str(), &target) == 0 && fstat(STDOUT_FILENO, &out) == 0 && target.st_dev == out.st_dev &&
         target.st_ino == out.st_ino;
}

void WriteOutputText(const std::string& path, const std::string& text) {
  const auto failed = [&](int error) {
    return FileFailure(path, "Could not write " + path + ": " + std::strerror(error) + ".", error);
  };
  if (const std::optional<int> descriptor = DescriptorNamed(path)) {
    if (const int error = fcntl(*descriptor, F_GETFD) < 0 ? errno : WriteAll(*descriptor, text)) throw failed(error);
    return;
  }
  if (!IsStreamFile(path)) return ReplaceFileText(path, text);
  // Without waiting: a named pipe that no one reads fails at once (ENXIO).
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw failed(errno);
  struct stat info;
  int error = 0;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    close(fd);
    return ReplaceFileText(path, text);
  } else {
    // Written whole, blocking as a shell's redirection would.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
    if (!error) error = WriteAll(fd, text);
  }
  if (close(fd) != 0 && !error && errno != EINTR) error = errno;
  if (error) throw failed(error);
}
