/*
 * Takes the password out of a server registry's URL, offering to put it into the password file
 * first.
 */
#include "registry_password.h"

#include "password_file.h"
#include "production_registry.h"
#include "window_failure_text.h"
#include "window_tell.h"

bool TakePasswordOut(std::string& registry, TDialogs& dialogs) {
  if (!IsServerRegistry(registry)) return true;
  const std::optional<TServerUrl> url = ParseServerUrl(registry);
  if (!url || url->password.empty()) return true;
  const std::string file = PasswordFilePath();
  const TMsgButton answer = dialogs.ShowMessage(
      {TMsgKind::Question, "The registry URL holds a password, which the settings do not keep.",
       "Put it into the password file " + file +
           " (readable by you alone), where the registry is reached with it? Otherwise give it in PGPASSWORD "
           "or a file named by PGPASSFILE.",
       {TMsgButton::Yes, TMsgButton::No},
       TMsgButton::Yes});
  // Closing the box calls the whole step off, with registry unchanged.
  if (answer == TMsgButton::Closed) return false;
  if (answer == TMsgButton::Yes) {
    try {
      SavePassword(file, *url);
    } catch (const TFailed& failed) {
      // A failed save is told but does not stop the step: the URL still loses its password and the
      // result is true, just as after No.
      Tell(dialogs, TMsgKind::Error, "The password was not saved.", WindowFailureText(failed.failure));
    }
  }
  registry = *UrlWithoutPassword(registry);
  return true;
}
