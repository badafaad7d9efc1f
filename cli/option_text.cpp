#include "option_text.h"

#include "valid_utf8.h"

bool Utf8Text(TCliSession& session, const std::string& command, const char* option,
              const std::optional<std::string>& text) {
  if (!text || IsUtf8(*text)) return true;
  // The bytes themselves may not print: the message shows their repair.
  session.UsageError(command, command + ": --" + option + " \"" + ValidUtf8(*text) +
                                  "\" is not UTF-8 text: the Pi shows it as text, so give it in UTF-8.");
  return false;
}
