// The part name of each capacity, as the Settings menu shows it.
#pragma once

#include <string>

#include "hat_types.h"

// "24C16" ... "24C128", "24c256", "24C512".
std::string CapacityCaption(TEpromCapacity capacity);
