// One command's options and operands, parsed with GLib's option parser.
#pragma once

#include <glibmm/optioncontext.h>
#include <glibmm/optiongroup.h>

#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "flash_range.h"
#include "global_options.h"

class TCommandOptions {
 public:
  // description: the paragraph under the usage line in --help.
  TCommandOptions(const TCommand& command, const char* description);
  TCommandOptions(const TCommandOptions&) = delete;
  TCommandOptions& operator=(const TCommandOptions&) = delete;

  // shortName 0 for none. The values are bytes as typed, never converted.
  void Flag(const char* name, char shortName, const char* description, bool& into);
  void Value(const char* name, char shortName, const char* argument, const char* description,
             std::optional<std::string>& into);
  void Values(const char* name, const char* argument, const char* description, std::vector<std::string>& into);
  // --range chip|content into range, which holds the default; Parse checks the name.
  void Range(TFlashRange& range);
  // --root DIR: the folder the system's files are read under, the session's from Parse on.
  void Root();

  // Parses words and checks the global options. Gives the operands, at least
  // least and at most most of them; or nothing, with status set, once --help has
  // been printed (ExitSuccess) or a usage error reported (ExitUsage).
  std::optional<std::vector<std::string>> Parse(TCliSession& session, const std::vector<std::string>& words,
                                                size_t least, size_t most, int& status);

 private:
  const TCommand& FCommand;
  // The groups outlive the context that parses with them.
  Glib::OptionGroup FOwn;
  Glib::OptionGroup FGlobal;
  Glib::OptionContext FContext;
  TGlobalOptions FGlobalListed;  // bound only to list the global options in --help
  bool FHelp = false;
  TFlashRange* FRange = nullptr;
  std::optional<std::string> FRangeText;
  std::optional<std::string> FRootText;
};
