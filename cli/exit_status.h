// What the command line's exit status says.
#pragma once

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;      // device, verify, file, problems found
constexpr int ExitUsage = 2;        // the command line itself is wrong
// Stopped by a signal (Ctrl-C, SIGTERM, SIGHUP), as a shell reports one that ends a program.
constexpr int ExitStoppedBy(int signal) { return 128 + signal; }
