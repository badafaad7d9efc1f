// The names of the chip sizes as the Settings menu shows them.
#pragma once

#include "hat_types.h"

// "24C16", "24C32", "24C64", "24C128", "24c256", "24C512", "24CM01".
const char* CapacityCaption(TEpromCapacity capacity);
