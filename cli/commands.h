// The commands of zorvane-cli: their names, operands and what they do.
#pragma once

#include <string>
#include <vector>

#include "cli_session.h"

struct TCommand;
// words: what follows the command's name, with the global options taken out.
using TCommandRun = int (*)(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);

struct TCommand {
  const char* name;
  const char* operands;  // as the usage line shows them: "FILE", "[FILE]", "IN OUT"
  const char* summary;   // one line
  TCommandRun run;
};

const std::vector<TCommand>& Commands();

int RunRead(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunDecode(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunBuild(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunEdit(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunFlash(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunVerify(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunErase(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunConvert(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunProduction(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunDoctor(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunPiCheck(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
int RunRegistry(const TCommand& command, TCliSession& session, const std::vector<std::string>& words);
