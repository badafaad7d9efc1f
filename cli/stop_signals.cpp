#include "stop_signals.h"

#include <csignal>

namespace {
// SIGPIPE too: sent from outside, it would end a flash mid-page; from a write to a
// closed pipe it makes that write fail with EPIPE, which the output check reports.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

std::atomic<int> Caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void SetAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Blocks all three while the handler runs, so that a second signal waits until the number is
  // stored and the default actions are back.
  for (int signal : StopSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : StopSignals) sigaction(signal, &action, nullptr);
}

extern "C" void OnStopSignal(int signal) {
  int none = 0;
  // Replaces only a 0, so a number already stored stays.
  Caught.compare_exchange_strong(none, signal);
  SetAction(SIG_DFL);
}
}  // namespace

const std::atomic<int>& CatchStopSignals() {
  SetAction(OnStopSignal);
  return Caught;
}
