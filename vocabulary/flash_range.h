// What a flash or a verify covers.
#pragma once

// The whole chip, or only the image's own bytes (its header's eeplen, rounded
// up to whole pages).
enum TFlashRange { frChip, frContent };
