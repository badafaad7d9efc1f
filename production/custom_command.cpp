/*
 * Runs a shell command for one board and returns its standard output as bytes. RunCustomCommand
 * prepares the environment, starts the process, collects both pipes, and only then judges the exit
 * status and the output. Each failure becomes a TBoardDataError that opens with the command and
 * the board's serial. The unique_ptr deleters give back the GLib references on the throwing paths
 * too.
 */
#include "custom_command.h"

#include <gio/gio.h>

#include <memory>

#include "mac_block.h"
#include "uuid_text.h"

namespace {
template <typename T>
struct TUnref {
  void operator()(T* p) const { g_object_unref(p); }
};
struct TBytesUnref {
  void operator()(GBytes* p) const { g_bytes_unref(p); }
};
using TBytes = std::unique_ptr<GBytes, TBytesUnref>;

std::string Text(GBytes* bytes) {
  if (!bytes) return "";
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // GLib may return null data for empty bytes, and a std::string must not be built from null. The
  // explicit size keeps zero bytes in the output.
  return std::string(data ? data : "", size);
}

// Takes the error, freeing it.
std::string Message(GError* error) {
  const std::string text = error->message;
  g_error_free(error);
  return text;
}
}  // namespace

std::vector<uint8_t> RunCustomCommand(const std::string& command, const TBoardData& board) {
  std::unique_ptr<GSubprocessLauncher, TUnref<GSubprocessLauncher>> launcher(
      g_subprocess_launcher_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                              G_SUBPROCESS_FLAGS_STDERR_PIPE)));
  const std::pair<const char*, std::string> vars[] = {{"ZORVANE_SERIAL", board.serial},
                                                      {"ZORVANE_MAC", board.macs.empty() ? "" : board.macs.front()},
                                                      {"ZORVANE_MACS", MacListText(board.macs)},
                                                      {"ZORVANE_UUID", CanonicalUuidText(board.uuid)}};
  // TRUE replaces a variable of the same name inherited from this process. With no MACs,
  // ZORVANE_MAC is set but empty.
  for (const auto& [name, value] : vars) g_subprocess_launcher_setenv(launcher.get(), name, value.c_str(), TRUE);

  const std::string named = "The command \"" + command + "\" for board " + board.serial;
  GError* error = nullptr;
  std::unique_ptr<GSubprocess, TUnref<GSubprocess>> process(
      g_subprocess_launcher_spawn(launcher.get(), &error, "/bin/sh", "-c", command.c_str(), nullptr));
  if (!process) throw TBoardDataError(named + " could not be started: " + Message(error) + ".");
  GBytes* out = nullptr;
  GBytes* err = nullptr;
  // Waits for the process while reading both pipes together, so a command that prints much on
  // standard error does not stall on a full pipe.
  const bool communicated = g_subprocess_communicate(process.get(), nullptr, nullptr, &out, &err, &error);
  // Ownership is taken before the first check that can throw; out and err are only borrowed from
  // here on.
  const TBytes outBytes(out), errBytes(err);
  if (!communicated) throw TBoardDataError(named + " could not be read: " + Message(error) + ".");
  if (!g_subprocess_get_successful(process.get())) {
    std::string said = Text(err);
    // Only the first line goes into the message; without a line end, find gives npos and the whole
    // text stays.
    said = said.substr(0, said.find('\n'));
    // GLib allows asking for the exit status only after a normal exit, and for the signal only
    // after a kill.
    const std::string how = g_subprocess_get_if_exited(process.get())
                                ? "exit status " + std::to_string(g_subprocess_get_exit_status(process.get()))
                                : "killed by signal " + std::to_string(g_subprocess_get_term_sig(process.get()));
    throw TBoardDataError(named + " failed (" + how + ")" + (said.empty() ? "" : ": " + said) + ".");
  }
  const std::string bytes = Text(out);
  if (bytes.empty()) throw TBoardDataError(named + " printed nothing for the custom atom.");
  // The output is kept byte for byte, final line end included: "echo abc" makes 4 bytes.
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
