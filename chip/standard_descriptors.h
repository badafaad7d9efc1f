// Standard input, output and error held open, so that a device opened later never
// takes their numbers: output meant for a closed standard output would otherwise
// go to the I2C device, onto the bus.
#pragma once

// Opens /dev/null read-only on each of descriptors 0 to 2 that is closed: output
// there then fails, as a closed stream would, instead of reaching a file. Call it
// first thing in main. False when /dev/null could not be opened.
bool HoldStandardDescriptors();
