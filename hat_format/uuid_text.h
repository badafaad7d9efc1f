// The UUID as people read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hat_types.h"
#include "image_layout.h"

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, as classic images have always been shown.
std::string UuidText(const TGUID& uuid);
// xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, as the Pi shows it in /proc/device-tree/hat/uuid.
std::string CanonicalUuidText(const TGUID& uuid);
// The form that goes with an image of the family: the Pi's for a platform image.
std::string UuidTextFor(const TGUID& uuid, TLayoutFamily family);

// The reverse: 36 hex digits and hyphens in the 8-4-4-4-12 groups, either case,
// with or without the braces; blanks and line ends around it are ignored.
std::optional<TGUID> ParseUuidText(std::string_view text);
