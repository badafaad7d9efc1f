// The box the window shows most: one OK button.
#pragma once

#include <string>

#include "dialogs.h"

inline void Tell(TDialogs& dialogs, TMsgKind kind, const std::string& text, const std::string& detail = "") {
  dialogs.ShowMessage({kind, text, detail, {TMsgButton::OK}, TMsgButton::OK});
}
