/*
 * Takes a command line from argv to an exit status. RunWords first pulls out the global options,
 * then answers a version request, and otherwise takes the first operand as the command's name.
 * That command gets a session and the remaining words, whose options it parses itself. RunCli
 * wraps this and checks standard output last, once everything has been written.
 */
#include "run_cli.h"

#include <glibmm/init.h>
#include <glibmm/miscutils.h>
#include <glibmm/optioncontext.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "argument_words.h"
#include "commands.h"
#include "exit_status.h"
#include "global_options.h"
#include "option_entry.h"
#include "usage_error.h"
#include "zorvane_version.h"

namespace {
bool IsHelpWord(const std::string& word) { return word == "-h" || word == "--help"; }
// A lone "-" and an empty word count as operands, so an empty first word is reported as an unknown
// command and not as an unknown option.
bool IsOperand(const std::string& word) { return word == "-" || word.empty() || word[0] != '-'; }

// Takes the global options out of words, wherever they stand; the rest is left
// for the command's own parser.
std::vector<std::string> TakeGlobalOptions(std::vector<std::string> words, TGlobalOptions& global) {
  Glib::OptionGroup group(ProgramName, "");
  AddGlobalEntries(group, global, true);
  Glib::OptionContext context;
  context.set_main_group(group);
  // With GLib's own help on, the parser would answer --help itself; off, the word stays in the
  // list for RunWords or the command.
  context.set_help_enabled(false);
  // The command's options are unknown to this parser and must pass through it without an error.
  context.set_ignore_unknown_options(true);
  TArgumentWords argv(ProgramName, std::move(words));
  context.parse(argv.Argc(), argv.Argv());
  return argv.Left();
}

std::string CommandList() {
  std::string text = "Commands:";
  for (const TCommand& command : Commands()) {
    std::string name = command.name;
    // Pads the name to a column of 12. A command name of 12 characters or more would be cut or run
    // into its summary.
    name.resize(12, ' ');
    text += "\n  " + name + command.summary;
  }
  return text + "\n\nzorvane-cli COMMAND --help shows a command's options.";
}

std::string ProgramHelp() {
  // The entries need somewhere to store values, but this context is only asked for its help text
  // and parses nothing.
  TGlobalOptions unused;
  bool help = false;
  Glib::OptionGroup group(ProgramName, "");
  group.add_entry(OptionEntry("help", 'h', nullptr, "Show this help"), help);
  AddGlobalEntries(group, unused, true);
  Glib::OptionContext context("COMMAND [ARG…]");
  context.set_help_enabled(false);
  context.set_summary("Reads, decodes, builds and flashes the ID EEPROM of a Raspberry Pi HAT.");
  context.set_description(CommandList());
  context.set_main_group(group);
  return context.get_help(true).raw();
}

int RunWords(int argc, char** argv, TCliEnvironment& env) {
  Glib::init();
  Glib::set_prgname(ProgramName);
  TGlobalOptions global;
  std::vector<std::string> words;
  try {
    words = TakeGlobalOptions(std::vector<std::string>(argv + 1, argv + argc), global);
  } catch (const Glib::Error& error) {
    return ReportUsageError(env.err, "", error.what().raw() + ".");
  }
  // Tested before a command is looked for, so the version is printed even when a command is named
  // as well.
  if (global.version) {
    env.out << ProgramName << " " << ZorvaneVersion << std::endl;
    return ExitSuccess;
  }
  const auto name = std::find_if(words.begin(), words.end(), IsOperand);
  if (name == words.end()) {
    // Help of the program itself is given only when no command is named; after a command's name,
    // --help stays in words for that command.
    if (std::any_of(words.begin(), words.end(), IsHelpWord)) {
      env.out << ProgramHelp();
      return ExitSuccess;
    }
    return ReportUsageError(env.err, "", words.empty() ? "No command given." : "Unknown option " + words.front() + ".");
  }
  // Iterators from separate calls are compared here, so Commands() has to return the same
  // container each time.
  const auto command = std::find_if(Commands().begin(), Commands().end(),
                                    [&](const TCommand& c) { return *name == c.name; });
  if (command == Commands().end()) return ReportUsageError(env.err, "", "Unknown command \"" + *name + "\".");
  // The name is erased only after its last use, since erasing invalidates the iterator.
  words.erase(name);
  TCliSession session(env, global);
  return command->run(*command, session, words);
}
}  // namespace

int RunCli(int argc, char** argv, TCliEnvironment& env) {
  const int status = RunWords(argc, argv, env);
  // A stream stays failed from its first lost write on: one check covers them all.
  if (env.out.flush()) return status;
  // Saved before anything is written to err, as that output may change errno.
  const int error = errno;
  env.err << ProgramName << ": could not write to standard output" << (error ? ": " : "")
          << (error ? std::strerror(error) : "") << "." << std::endl;
  // A command that already failed keeps its own status; only a success is turned into a failure.
  return status == ExitSuccess ? ExitFailure : status;
}
