/*
 * Keeps the first stop signal in one atomic for the whole process, which the handler sets and
 * callers read through the reference they are given.
 */
#include "stop_signals.h"

#include <csignal>

namespace {
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
