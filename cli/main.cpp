// zorvane-cli on the real bus, clock, terminal and Ctrl-C.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>

#include "linux_i2c_device.h"
#include "exit_status.h"
#include "run_cli.h"
#include "standard_descriptors.h"
#include "zorvane_settings.h"

namespace {
std::atomic<bool> StopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) { StopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
  if (!HoldStandardDescriptors()) return ExitFailure;
  // The first Ctrl-C asks the work to stop at a safe point; the handler then
  // goes, so that a second one ends the program at once. No SA_RESTART: a
  // question waiting for its answer ends too.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);

  TCliEnvironment env(std::make_shared<TLinuxI2cDevice>(), SystemClock(), std::cin, std::cout, std::cerr,
                      StopRequested);
  env.inIsTerminal = isatty(STDIN_FILENO) == 1;
  env.errIsTerminal = isatty(STDERR_FILENO) == 1;
  env.settingsPath = SettingsPath();
  return RunCli(argc, argv, env);
}
