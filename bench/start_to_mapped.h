// How long a program takes from its start to its window on screen.
#pragma once

// Starts program (no arguments), waits until the X server maps a window titled
// title, then ends the program. Milliseconds from before the fork to the map.
double StartToMappedMs(const char* program, const char* title);
