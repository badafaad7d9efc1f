// A controller on a simulated part, for the chip tests.
#pragma once

#include <memory>
#include <vector>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

inline std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return bytes;
}

struct TChipRig {
  explicit TChipRig(TEpromCapacity part = ec32) : TChipRig(part, part) {}
  // chosen: the capacity the controller is set to, part: the chip that is there.
  TChipRig(TEpromCapacity part, TEpromCapacity chosen)
      : chip(TSim24Cxx::For(part)), ctlr(chosen, TChipPlace{}, chip, chip->Clock()) {}

  // Makes image the controller's by a read of the chip holding it; the chip and its log stay as they were.
  void GiveImage(const std::vector<uint8_t>& image) {
    const std::vector<uint8_t> held = chip->Memory();
    chip->Memory() = image;
    ctlr.ReadEeprom();
    chip->Memory() = held;
    chip->ClearLog();
  }
  // The page addresses of the page writes the chip took.
  std::vector<uint32_t> PagesWritten() const {
    std::vector<uint32_t> pages;
    for (const auto& write : chip->Writes())
      if (!write.data.empty()) pages.push_back(write.address);
    return pages;
  }

  std::shared_ptr<TSim24Cxx> chip;
  THat_eeprom_ctlr ctlr;
};
