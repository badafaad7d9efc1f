#include "custom_command.h"

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "mac_block.h"
#include "uuid_text.h"

namespace {
using TClock = std::chrono::steady_clock;

// How often the stop request is looked at while the command runs.
constexpr std::chrono::milliseconds Step{50};
// Its standard error serves only for its first line in the message.
constexpr size_t MaxErrorBytes = 4096;

// In the child, before exec: a group of its own, so that all of it can be ended.
void OwnGroup(gpointer) { setpgid(0, 0); }

// Takes the error, freeing it.
std::string Message(GError* error) {
  const std::string text = error->message;
  g_error_free(error);
  return text;
}

int Milliseconds(std::chrono::nanoseconds span) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
}

class TChild {
 public:
  TChild(GPid pid, int out, int err) : FPid(pid), FFds{{out, POLLIN, 0}, {err, POLLIN, 0}} {}
  ~TChild() {
    for (const pollfd& fd : FFds)
      if (fd.fd >= 0) close(fd.fd);
    if (!FReaped) {
      EndGroup();
      waitpid(FPid, nullptr, 0);
    }
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  // Every process of its group, grandchildren holding its output among them.
  void EndGroup() const { kill(-FPid, SIGKILL); }

  // What is there to read, until wait passes; false once both pipes are closed.
  bool Read(int waitMs, size_t maxOut, std::string& out, std::string& err) {
    if (FFds[0].fd < 0 && FFds[1].fd < 0) return false;
    if (poll(FFds, 2, waitMs) < 0 && errno != EINTR) throw TBoardDataError(std::string("poll: ") + g_strerror(errno));
    for (int i = 0; i < 2; ++i) {
      if (FFds[i].fd < 0 || FFds[i].revents == 0) continue;
      std::string& into = i == 0 ? out : err;
      const size_t most = i == 0 ? maxOut + 1 : MaxErrorBytes;
      char buffer[65536];
      const ssize_t got = read(FFds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into.append(buffer, std::min(static_cast<size_t>(got), most - std::min(most, into.size())));
      } else if (got == 0 || errno != EINTR) {
        close(FFds[i].fd);
        FFds[i].fd = -1;
      }
    }
    return true;
  }

  // The exit status once it ended, without waiting.
  bool Ended(int& status) {
    if (waitpid(FPid, &status, WNOHANG) != FPid) return false;
    FReaped = true;
    return true;
  }

 private:
  GPid FPid;
  pollfd FFds[2];
  bool FReaped = false;
};
}  // namespace

std::vector<uint8_t> RunCustomCommand(const std::string& command, const TBoardData& board,
                                      const TCustomCommandLimits& limits) {
  gchar** env = g_get_environ();
  const std::pair<const char*, std::string> vars[] = {{"ZORVANE_SERIAL", board.serial},
                                                      {"ZORVANE_MAC", board.macs.empty() ? "" : board.macs.front()},
                                                      {"ZORVANE_MACS", MacListText(board.macs)},
                                                      {"ZORVANE_UUID", CanonicalUuidText(board.uuid)}};
  for (const auto& [name, value] : vars) env = g_environ_setenv(env, name, value.c_str(), TRUE);

  const std::string named = "The command \"" + command + "\" for board " + board.serial;
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  GPid pid = 0;
  int out = -1, err = -1;
  GError* error = nullptr;
  const bool spawned = g_spawn_async_with_pipes(
      nullptr, const_cast<gchar**>(argv), env,
      static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CLOEXEC_PIPES), OwnGroup, nullptr, &pid, nullptr,
      &out, &err, &error);
  g_strfreev(env);
  if (!spawned) throw TBoardDataError(named + " could not be started: " + Message(error) + ".");

  TChild child(pid, out, err);
  const TClock::time_point deadline = TClock::now() + limits.timeout;
  std::string bytes, said;
  int status = 0;
  // Its output is read until it ends and every holder of its output has let go.
  for (bool reading = true; reading || !child.Ended(status);) {
    if (limits.stop && limits.stop()) {
      child.EndGroup();
      throw TCustomCommandStopped(named + " was ended: the run was asked to stop.");
    }
    const TClock::duration left = deadline - TClock::now();
    if (left <= TClock::duration::zero()) {
      child.EndGroup();
      throw TBoardDataError(named + " did not finish within " + std::to_string(limits.timeout.count() / 1000) +
                            " s (--custom-timeout), and was ended.");
    }
    const int waitMs = std::max(1, Milliseconds(std::min<TClock::duration>(left, Step)));
    if (reading) {
      reading = child.Read(waitMs, limits.maxBytes, bytes, said);
    } else {
      std::this_thread::sleep_for(std::min<TClock::duration>(left, std::chrono::milliseconds(5)));
    }
    if (bytes.size() > limits.maxBytes) {
      child.EndGroup();
      throw TBoardDataError(named + " printed more than the " + std::to_string(limits.maxBytes) +
                            " bytes the chip has room for in the custom atom.");
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    said = said.substr(0, said.find('\n'));
    const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                              : "killed by signal " + std::to_string(WTERMSIG(status));
    throw TBoardDataError(named + " failed (" + how + ")" + (said.empty() ? "" : ": " + said) + ".");
  }
  if (bytes.empty()) throw TBoardDataError(named + " printed nothing for the custom atom.");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
