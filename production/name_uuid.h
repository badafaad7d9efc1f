// Name-based UUIDs (RFC 4122 version 5): the same name in the same namespace
// always gives the same UUID, so a reprogrammed board keeps its own.
#pragma once

#include <string>

#include "hat_types.h"

TGUID NameUuid(const TGUID& nameSpace, const std::string& name);
