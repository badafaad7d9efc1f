#include "bounded_command.h"

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {
using TClock = std::chrono::steady_clock;

// How often the stop request is looked at while the command runs.
constexpr std::chrono::milliseconds Step{50};
// Its standard error serves only for its first line in a message.
constexpr size_t MaxErrorBytes = 4096;

// In the child, before exec: a group of its own, so that all of it can be ended.
void OwnGroup(gpointer) { setpgid(0, 0); }

int Milliseconds(TClock::duration span) {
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

  // Every process of its group. Sent while the leader is not yet reaped, so
  // that the group's number cannot have passed to another.
  void EndGroup() const { kill(-FPid, SIGKILL); }

  // What there is to read, until waitMs passes; false once both pipes are
  // closed. Output beyond keep bytes is dropped; more than keep + 1 is never held.
  bool Read(int waitMs, size_t keep, std::string& out, std::string& err) {
    if (FFds[0].fd < 0 && FFds[1].fd < 0) return false;
    // Polled in a local copy: GCC 12 built for ThreadSanitizer takes the
    // member array for its first field and stops the build on a warning.
    pollfd polled[2] = {FFds[0], FFds[1]};
    const bool failed = poll(polled, 2, waitMs) < 0 && errno != EINTR;
    for (int i = 0; i < 2; ++i) FFds[i].revents = failed ? 0 : polled[i].revents;
    if (failed) return true;
    for (int i = 0; i < 2; ++i) {
      if (FFds[i].fd < 0 || FFds[i].revents == 0) continue;
      std::string& into = i == 0 ? out : err;
      const size_t most = i == 0 ? keep + 1 : MaxErrorBytes;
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

  // The exit status once the leader ended, without waiting; what is left of
  // its group is ended before the leader is reaped.
  bool Ended(int& status) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(FPid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != FPid)
      return false;
    EndGroup();
    waitpid(FPid, &status, 0);
    FReaped = true;
    return true;
  }

 private:
  GPid FPid;
  pollfd FFds[2];
  bool FReaped = false;
};

TCommandRun Ending(TChild& child, TCommandEnd end, std::string output) {
  child.EndGroup();
  TCommandRun run;
  run.end = end;
  run.output = std::move(output);
  return run;
}
}  // namespace

TCommandRun RunBoundedCommand(const TBoundedCommand& command) {
  TCommandRun run;
  if (command.argv.empty()) {
    run.errorLine = "no command was given";
    return run;
  }
  gchar** env = g_get_environ();
  for (const auto& [name, value] : command.environment) env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
  std::vector<gchar*> argv;
  for (const std::string& word : command.argv) argv.push_back(const_cast<gchar*>(word.c_str()));
  argv.push_back(nullptr);

  GPid pid = 0;
  int out = -1, err = -1;
  GError* error = nullptr;
  const bool spawned = g_spawn_async_with_pipes(
      nullptr, argv.data(), env,
      static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CLOEXEC_PIPES | G_SPAWN_SEARCH_PATH), OwnGroup,
      nullptr, &pid, nullptr, &out, &err, &error);
  g_strfreev(env);
  if (!spawned) {
    run.errorLine = error->message;
    g_error_free(error);
    return run;
  }

  TChild child(pid, out, err);
  const TClock::time_point deadline = TClock::now() + command.timeout;
  std::string said;
  int status = 0;
  // Read until the command ends and every holder of its output has let go.
  for (bool reading = true; reading || !child.Ended(status);) {
    if (command.stop && command.stop()) return Ending(child, TCommandEnd::Stopped, std::move(run.output));
    const TClock::duration left = deadline - TClock::now();
    if (left <= TClock::duration::zero()) return Ending(child, TCommandEnd::TimedOut, std::move(run.output));
    const int waitMs = std::max(1, Milliseconds(std::min<TClock::duration>(left, Step)));
    if (reading)
      reading = child.Read(waitMs, command.maxOutput, run.output, said);
    else
      std::this_thread::sleep_for(std::min<TClock::duration>(left, std::chrono::milliseconds(5)));
    if (run.output.size() > command.maxOutput) {
      run.output.resize(command.maxOutput);
      if (command.overflowEnds) return Ending(child, TCommandEnd::Overflowed, std::move(run.output));
    }
  }
  run.errorLine = said.substr(0, said.find('\n'));
  run.end = WIFEXITED(status) ? TCommandEnd::Exited : TCommandEnd::Killed;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
  return run;
}

std::string ExitText(const TCommandRun& run) {
  return (run.end == TCommandEnd::Killed ? "killed by signal " : "exit status ") + std::to_string(run.code);
}
