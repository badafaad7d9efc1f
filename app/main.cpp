#include <cstdio>

#include "hat_eeprom_ctlr.h"
#include "uuid_text.h"

int main() {
  THat_eeprom_ctlr ctlr(ec32);
  std::printf("The window is not built yet. Controller: %s\n",
              ctlr.LastError().empty() ? "chip read" : ctlr.LastErrorDetail().c_str());
  return 0;
}
