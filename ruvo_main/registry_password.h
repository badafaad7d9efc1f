// A PostgreSQL password typed into Settings > Production… never reaches the
// settings file, which others may read: it goes, when the user says so, into
// libpq's own password file.
#pragma once

#include <string>

#include "dialogs.h"

// registry without its password, after asking whether to put the password
// into the password file (and saying so when that fails). false when the user
// closed the question: nothing is to be remembered.
bool TakePasswordOut(std::string& registry, TDialogs& dialogs);
