#include "option_text.h"

#include "atom_text_rules.h"
#include "escaped_text.h"
#include "valid_utf8.h"

bool Utf8Text(TCliSession& session, const std::string& command, const char* option,
              const std::optional<std::string>& text) {
  if (!text) return true;
  const std::string problem = AtomTextProblem(*text);
  if (problem.empty()) return true;
  // The bytes themselves may not print: the message shows their repair, or control bytes escaped.
  const std::string shown = IsUtf8(*text) ? EscapedText(*text) : ValidUtf8(*text);
  session.UsageError(command, command + ": --" + option + " \"" + shown + "\" " + problem +
                                  ": the Pi shows it as text, so give printable UTF-8.");
  return false;
}
