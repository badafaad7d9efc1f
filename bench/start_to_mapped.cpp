/*
 * Times a child process from just before its fork until this process handles the map event of its
 * titled window. Map notices are selected and old events drained before the fork, so that an
 * earlier run's window can't be mistaken for this one. The child is then ended and reaped.
 */
#include "start_to_mapped.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
using TSteady = std::chrono::steady_clock;

bool HasTitle(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || name == nullptr) return false;
  const bool same = std::string(name) == title;
  XFree(name);
  return same;
}
}  // namespace

double StartToMappedMs(const char* program, const char* title) {
  // One connection for all runs: Xvfb resets itself when its last client leaves.
  static Display* const display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no X display");
  // Without a window manager, a new top-level window is mapped as a child of the root.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  XEvent event;
  while (XPending(display) > 0) XNextEvent(display, &event);
  const auto start = TSteady::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("NO_AT_BRIDGE", "1", 1);
    execl(program, program, static_cast<char*>(nullptr));
    // Reached only when execl fails; it skips the exit handlers and stdio buffers copied from the
    // parent, whose loop then sees the child end and throws.
    _exit(127);
  }
  double mapped = -1;
  while (mapped < 0) {
    if (waitpid(child, nullptr, WNOHANG) == child) {
      throw std::runtime_error(std::string(program) + " ended before its window was mapped");
    }
    // XNextEvent would block here and keep the loop from noticing a child that ended; the short
    // sleep limits how late a map is seen.
    if (XPending(display) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    XNextEvent(display, &event);
    if (event.type == MapNotify && HasTitle(display, event.xmap.window, title)) {
      mapped = std::chrono::duration<double, std::milli>(TSteady::now() - start).count();
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return mapped;
}
