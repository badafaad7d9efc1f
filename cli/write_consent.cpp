/*
 * Settles whether a write may go ahead: an empty result lets it proceed, and a status tells the
 * caller to end with it.
 */
#include "write_consent.h"

#include "cli_job.h"
#include "exit_status.h"
#include "image_files.h"

bool CanAsk(TCliSession& session, const std::string& imagePath) {
  // An image read from standard input uses up the stream the answer would have to come from.
  return session.Env().inIsTerminal && imagePath != StandardStream;
}

std::optional<int> RefusedWrite(TCliSession& session, bool yes, bool canAsk, const std::string& question) {
  if (yes) return std::nullopt;
  if (!canAsk) {
    session.Say("Nothing was written: there is no terminal to ask \"" + question + "\" on; give --yes to write.");
    return ExitUsage;
  }
  if (AskYesNo(session.Env(), question)) return std::nullopt;
  session.Say("Nothing was written.");
  // A question cut short by a signal also comes back as not answered yes, so the session tells the
  // two apart.
  return session.Interrupted() ? session.StoppedStatus() : ExitFailure;
}
