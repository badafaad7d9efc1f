// The question asked before a command replaces or ends an image whose changes
// are in no file and on no chip, or resets values typed on the Vendor page.
// Free of the toolkit: the file and chip commands ask it, and so does the window.
#pragma once

#include "dialogs.h"

// The commands that would lose what is on screen.
enum class TChangeLoser { Quit, OpenFile, LoadEeprom, ImportSettings, InitAtoms };

// "Quit Zorvane and lose the changes?", with Cancel the default.
TMessage LoseChangesQuestion(TChangeLoser by);
// True when the command may go on: nothing to lose, or the user chose to lose it.
bool MayLoseChanges(TDialogs& dialogs, bool changed, TChangeLoser by);
