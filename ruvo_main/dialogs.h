// How the window talks to the user: message boxes and the two file dialogs.
// Kept free of the toolkit so that tests can answer in its place.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class TMsgKind { Information, Warning, Error, Question };

// Closed: the box was closed without pressing any of its buttons.
enum class TMsgButton { Closed, OK, Cancel, Abort, Yes, No };

struct TMessage {
  TMsgKind kind = TMsgKind::Information;
  std::string text;
  std::string detail;  // a second, smaller paragraph; empty for none
  std::vector<TMsgButton> buttons{TMsgButton::OK};
  TMsgButton defaultButton = TMsgButton::OK;
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // Shows the box modally; the pressed button, or Closed.
  virtual TMsgButton ShowMessage(const TMessage& message) = 0;
  // The chosen file, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseOpenFile() = 0;
  // A typed name without an extension gets ".hex".
  virtual std::optional<std::string> ChooseSaveFile() = 0;
};
