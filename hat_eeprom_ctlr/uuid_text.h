// The UUID as people read it: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#pragma once

#include <string>

#include "hat_types.h"

std::string UuidText(const TGUID& uuid);
