// zorvane-cli's start beside cat's, side by side: each run from the spawn to
// the exit of a command that does next to nothing, the two taking turns so
// that the machine's load falls on both alike. Prints the medians and their
// ratio beside the goal (at most 3.5 x cat).
// Usage: cli_start_bench ZORVANE_CLI
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <vector>

extern char** environ;

namespace {
constexpr int Runs = 201;
constexpr double Goal = 3.5;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from the spawn to the exit, output to /dev/null.
double RunMs(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cli_start_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&files);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cli_start_bench: %s failed\n", argv[0]);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cli_start_bench ZORVANE_CLI\n");
    return 2;
  }
  const std::vector<std::vector<std::string>> commands = {{argv[1], "--version"}, {argv[1], "--help"}};
  for (const std::vector<std::string>& command : commands) {
    std::vector<double> ours, cats;
    for (int run = 0; run < Runs; ++run) {
      ours.push_back(RunMs(command));
      cats.push_back(RunMs({"cat", "/dev/null"}));
    }
    const double ratio = Median(ours) / Median(cats);
    std::printf("start-up of zorvane-cli %s (median of %d): %.2f ms, %.2f x cat's %.2f ms; goal <= %.1f x: %s\n",
                command[1].c_str(), Runs, Median(ours), ratio, Median(cats), Goal, ratio <= Goal ? "met" : "NOT met");
  }
  return 0;
}
