#include "board_presence.h"

TPresenceWait AwaitBoard(TCliSession& session, bool present) {
  THat_eeprom_ctlr& ctlr = session.Ctlr();
  TClock& clock = *session.Env().clock;
  // When the current run of wanted answers began. A flag beside a plain value
  // rather than std::optional, which GCC 12 at -O1 takes for uninitialized.
  bool steady = false;
  std::chrono::microseconds since{};
  for (;;) {
    if (session.Interrupted()) return TPresenceWait::Interrupted;
    const bool answers = ctlr.ChipAnswers();
    if (!answers && ctlr.LastFailureKind() == TFailureKind::DeviceUnavailable) return TPresenceWait::DeviceFailure;
    const std::chrono::microseconds now = clock.Now();
    if (answers != present) {
      steady = false;
    } else {
      if (!steady) since = now;
      steady = true;
      if (now - since >= SteadyPresence) return TPresenceWait::Reached;
    }
    clock.Sleep(PresenceProbeInterval);
  }
}
