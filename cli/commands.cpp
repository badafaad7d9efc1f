#include "commands.h"

const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> commands = {
      {"read", "", "Read the whole chip: its dump rows, or the image into a file with -o", RunRead},
      {"decode", "[FILE]", "Decode FILE, or the chip, as the Pi reads it", RunDecode},
      {"build", "", "Build a new image in the chosen layout, or from the platform's settings text", RunBuild},
      {"edit", "IN -o OUT", "Change atoms or fields of IN, keeping the rest", RunEdit},
      {"flash", "FILE", "Write FILE to the chip, then verify it", RunFlash},
      {"verify", "FILE", "Compare the chip with FILE", RunVerify},
      {"erase", "", "Fill the chip with 0xFF, then verify it", RunErase},
      {"convert", "IN OUT", "Convert an image between Intel HEX and raw", RunConvert},
      {"production", "FILE", "Program board after board on a jig, each with its own serial, MACs and UUID",
       RunProduction},
      {"registry", "export|show [KEY]", "Export the board registry as CSV, or show one board's row", RunRegistry},
      {"doctor", "", "Walk the way to the chip step by step, and say what mends each", RunDoctor},
      {"pi-check", "[IMAGE]", "Compare what the Pi read of the board at boot with the chip, or IMAGE", RunPiCheck},
  };
  return commands;
}
