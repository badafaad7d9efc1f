// The signals that ask a run to stop at a safe point: Ctrl-C, and the SIGTERM,
// SIGHUP and SIGPIPE that a service manager, a closed terminal or a closed pipe
// sends. A flash stops after
// the page in progress, a production run after the board in progress.
#pragma once

#include <atomic>

// Catches SIGINT, SIGTERM, SIGHUP and SIGPIPE: the first stores its number in the
// value returned (0 until then) and puts back the default action of all four, so that
// a second one ends the program at once. No SA_RESTART: a question waiting for
// its answer ends too.
const std::atomic<int>& CatchStopSignals();
