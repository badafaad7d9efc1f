// The command line's entry: parses argv, runs the command, returns the exit status.
#pragma once

#include "cli_environment.h"

int RunCli(int argc, char** argv, TCliEnvironment& env);
