#include "board_presence.h"

#include <optional>

TPresenceWait AwaitBoard(TCliSession& session, bool present) {
  THat_eeprom_ctlr& ctlr = session.Ctlr();
  TClock& clock = *session.Env().clock;
  std::optional<std::chrono::microseconds> since;
  for (;;) {
    if (session.Interrupted()) return TPresenceWait::Interrupted;
    const bool answers = ctlr.ChipAnswers();
    if (!answers && ctlr.LastFailureKind() == TFailureKind::DeviceUnavailable) return TPresenceWait::DeviceFailure;
    const std::chrono::microseconds now = clock.Now();
    if (answers != present) {
      since.reset();
    } else {
      if (!since) since = now;
      if (now - *since >= SteadyPresence) return TPresenceWait::Reached;
    }
    clock.Sleep(PresenceProbeInterval);
  }
}
