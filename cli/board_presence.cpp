#include "board_presence.h"

#include "chip_tasks.h"

TPresenceWait AwaitBoard(TCliSession& session, bool present, TFailure& deviceFailure) {
  TClock& clock = *session.Env().clock;
  // Since when the chip has answered as wanted, without a break; negative: not yet.
  std::chrono::microseconds since{-1};
  for (;;) {
    if (session.Interrupted()) return TPresenceWait::Interrupted;
    // Watched without a write: a 24C16 arriving would take a two-byte address's low byte as data.
    const TPresence presence = ChipPresence(session.Chip());
    if (presence.failure.Failed()) {
      deviceFailure = presence.failure;
      return TPresenceWait::DeviceFailure;
    }
    const bool answers = presence.answers;
    const std::chrono::microseconds now = clock.Now();
    if (answers != present) {
      since = std::chrono::microseconds{-1};
    } else {
      if (since.count() < 0) since = now;
      if (now - since >= SteadyPresence) return TPresenceWait::Reached;
    }
    clock.Sleep(PresenceProbeInterval);
  }
}
