/*
 * Formats a UUID's fields as uppercase hex in braces.
 */
#include "uuid_text.h"

#include <cstdio>

std::string UuidText(const TGUID& uuid) {
  // Holds 38 characters and the terminating zero.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", uuid.D1, uuid.D2, uuid.D3,
                uuid.D4[0], uuid.D4[1], uuid.D4[2], uuid.D4[3], uuid.D4[4], uuid.D4[5], uuid.D4[6], uuid.D4[7]);
  return text;
}
