// The UUID as people read it: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hat_types.h"

std::string UuidText(const TGUID& uuid);

// The reverse: 36 hex digits and hyphens in the 8-4-4-4-12 groups, either case,
// with or without the braces; blanks and line ends around it are ignored.
std::optional<TGUID> ParseUuidText(std::string_view text);
