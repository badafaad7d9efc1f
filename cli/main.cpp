// zorvane-cli on the real bus, clock, terminal and stop signals.
#include <unistd.h>

#include <iostream>

#include "linux_i2c_device.h"
#include "exit_status.h"
#include "run_cli.h"
#include "standard_descriptors.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  if (!HoldStandardDescriptors()) return ExitFailure;
  TCliEnvironment env(std::make_shared<TLinuxI2cDevice>(), SystemClock(), std::cin, std::cout, std::cerr,
                      CatchStopSignals());
  // Each stream is asked separately, since each can be redirected alone: with output sent to a
  // file, input and errors may still be on the terminal. RunCli gets the answers through env.
  env.inIsTerminal = isatty(STDIN_FILENO) == 1;
  env.errIsTerminal = isatty(STDERR_FILENO) == 1;
  env.outIsTerminal = isatty(STDOUT_FILENO) == 1;
  return RunCli(argc, argv, env);
}
