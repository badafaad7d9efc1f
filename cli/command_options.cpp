/*
 * Binds a command's options to variables of the caller, then parses the words and fills them. The
 * binding calls come first and Parse last; until Parse returns operands, the bound variables are
 * not ready for use. Parse also puts --root into the session, checks the global options and the
 * --range name, and counts the operands, in that order. A caller that gets no operands back
 * returns the status set for it.
 */
#include "command_options.h"

#include <ostream>
#include <sstream>

#include "argument_words.h"
#include "exit_status.h"
#include "option_entry.h"
#include "option_names.h"

namespace {
// The space is added only when there are operands, so a command without them gets no trailing
// blank. operands must point to a string, as its first character is read.
std::string UsageParameters(const TCommand& command) {
  return std::string(command.name) + (*command.operands ? " " : "") + command.operands;
}

// text in lines of at most width characters, broken between words.
std::string Wrapped(const std::string& text, size_t width) {
  std::istringstream words(text);
  std::string out, line;
  for (std::string word; words >> word;) {
    // The 1 is the space before the word. At width 79, a line of 70 takes a word of 8 (70 + 1 + 8
    // = 79), but one of 9 starts a new line. A word longer than width is kept whole on its own
    // line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

// The operand names of the usage line, brackets taken off: "IN OUT" gives IN and OUT.
std::vector<std::string> OperandNames(const TCommand& command) {
  std::istringstream words(command.operands);
  std::vector<std::string> names;
  for (std::string word; words >> word;) {
    // Expects both brackets in the same word: "[FILE]" has 6 characters, so 4 are taken from index
    // 1, giving "FILE".
    if (word.front() == '[') word = word.substr(1, word.size() - 2);
    names.push_back(word);
  }
  return names;
}
}  // namespace

// Keeps a reference to command, which must therefore outlive this object.
TCommandOptions::TCommandOptions(const TCommand& command, const char* description)
    : FCommand(command),
      FOwn(command.name, command.summary),
      FGlobal("global", "Global options, before or after the command:", "Show the global options"),
      FContext(UsageParameters(command)) {
  // GLib's own --help would print and exit the process. With it off, the entry below only sets
  // FHelp, and Parse prints the help to the session's output.
  FContext.set_help_enabled(false);
  FContext.set_summary(command.summary);
  FContext.set_description(Wrapped(description, 79));
  FOwn.add_entry(OptionEntry("help", 'h', nullptr, "Show this help"), FHelp);
  AddGlobalEntries(FGlobal, FGlobalListed, false);
  FContext.set_main_group(FOwn);
  FContext.add_group(FGlobal);
}

// Binds into by reference and writes it during Parse, so the variable must still exist then.
void TCommandOptions::Flag(const char* name, char shortName, const char* description, bool& into) {
  FOwn.add_entry(OptionEntry(name, shortName, nullptr, description), into);
}

void TCommandOptions::Value(const char* name, char shortName, const char* argument, const char* description,
                            std::optional<std::string>& into) {
  AddValueEntry(FOwn, OptionEntry(name, shortName, argument, description), into);
}

void TCommandOptions::Values(const char* name, const char* argument, const char* description,
                             std::vector<std::string>& into) {
  // The filename form of the entry takes the bytes as typed, and each repeat of the option adds
  // one element.
  FOwn.add_entry_filename(OptionEntry(name, 0, argument, description), into);
}

void TCommandOptions::Range(TFlashRange& range) {
  // Keeps the address, so range must live until Parse. It must also hold its default already,
  // because the help text below names it.
  FRange = &range;
  const std::string description =
      std::string("chip: the whole chip; content: only the image's own bytes (its header's eeplen) in whole pages, "
                  "the rest of the chip left as it is (default ") +
      FlashRangeName(range) + ")";
  Value("range", 0, "RANGE", description.c_str(), FRangeText);
}

void TCommandOptions::Root() {
  Value("root", 0, "DIR",
        "Read the system's files (/dev, /sys, /proc, /boot, /etc) under DIR, as on another system's tree (default /)",
        FRootText);
}

std::optional<std::vector<std::string>> TCommandOptions::Parse(TCliSession& session,
                                                               const std::vector<std::string>& words, size_t least,
                                                               size_t most, int& status) {
  TArgumentWords argv(ProgramName, words);
  try {
    // GLib takes the options it knows out of the argument array; the words left behind are the
    // operands read further down.
    FContext.parse(argv.Argc(), argv.Argv());
  } catch (const Glib::Error& error) {
    status = session.UsageError(FCommand.name, std::string(FCommand.name) + ": " + error.what().raw() + ".");
    return std::nullopt;
  }
  // Answered before the operands are counted, so --help works without a required operand.
  if (FHelp) {
    // Every group, the global options among them.
    session.Env().out << FContext.get_help(false).raw();
    status = ExitSuccess;
    return std::nullopt;
  }
  // Before the global options: --device names a bus by the adapters under it.
  if (FRootText) {
    if (FRootText->empty()) {
      status = session.UsageError(FCommand.name, std::string(FCommand.name) + ": --root is empty: give a folder.");
      return std::nullopt;
    }
    // Callers that need the root must read it from the session after Parse.
    session.Env().root = TSystemRoot{*FRootText};
  }
  if (const std::optional<int> bad = session.CheckGlobals(FCommand.name)) {
    status = *bad;
    return std::nullopt;
  }
  // FRangeText can be set only if Range bound the option, which also set FRange; the dereference
  // below relies on that.
  if (FRangeText) {
    const std::optional<TFlashRange> range = FlashRangeFromName(*FRangeText);
    if (!range) {
      status = session.UsageError(FCommand.name, std::string(FCommand.name) + ": --range \"" + *FRangeText +
                                                     "\" is no range: give chip or content.");
      return std::nullopt;
    }
    *FRange = *range;
  }
  std::vector<std::string> operands = argv.Left();
  if (operands.size() < least) {
    // The number of operands given is the index of the first missing one: for "IN OUT" with one
    // given, index 1 names OUT. least must not exceed the operands the command lists.
    status = session.UsageError(FCommand.name, std::string(FCommand.name) + ": " + OperandNames(FCommand)[operands.size()] +
                                                   " is missing.");
    return std::nullopt;
  }
  if (operands.size() > most) {
    // operands[most] is the first one too many: with most 1 and two given, index 1.
    status = session.UsageError(FCommand.name,
                                std::string(FCommand.name) + ": unexpected operand \"" + operands[most] + "\".");
    return std::nullopt;
  }
  return operands;
}
