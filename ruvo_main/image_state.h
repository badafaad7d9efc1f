// Whether the image on screen holds changes that are nowhere else (not saved,
// flashed or read since), and the file it came from or went to: what the title
// says, and what the commands that would replace the image ask about first.
#pragma once

#include <string>

class TImageState {
 public:
  // An edit or a build: the image holds what no file or chip holds yet.
  void Edited() { FChanged = true; }
  // Opened from or saved to file: the image is that file's.
  void KeptIn(const std::string& fileName);
  // Read from the chip, or flashed to it and verified: the chip holds it.
  void OnChip() { FChanged = false; }

  bool Changed() const { return FChanged; }
  // "*board.hex — Zorvane", "board.hex — Zorvane", "*Zorvane" or "Zorvane".
  std::string Title() const;

 private:
  bool FChanged = false;
  std::string FFileName;  // without its folder; empty: no file yet
};
