// What the command line's exit status says.
#pragma once

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;      // device, verify, file, problems found
constexpr int ExitUsage = 2;        // the command line itself is wrong
constexpr int ExitInterrupted = 130;  // stopped by Ctrl-C (128 + SIGINT)
