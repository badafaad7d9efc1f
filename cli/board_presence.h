// Telling a board put on the jig, or taken off, from contacts still settling.
#pragma once

#include <chrono>

#include "cli_session.h"
#include "failure.h"

// How often the chip is looked for, and how long it must answer (or stay
// silent) without a break before the change counts.
constexpr std::chrono::milliseconds PresenceProbeInterval{100};
constexpr std::chrono::milliseconds SteadyPresence{500};

enum class TPresenceWait { Reached, Interrupted, DeviceFailure };

// Waits until a chip answers at the session's place (present) or stops
// answering (not present), steadily; Ctrl-C ends the wait. A device that cannot
// be used ends it too, its failure in deviceFailure.
TPresenceWait AwaitBoard(TCliSession& session, bool present, TFailure& deviceFailure);
