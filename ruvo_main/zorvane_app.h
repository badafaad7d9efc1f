// The program: one application, one main window, the event loop.
#pragma once

#include "main_window.h"

// Runs until "Quit" or the window is closed; returns the exit status.
int RunZorvane(TWindowSeams seams = {}, TStartOptions options = {});
