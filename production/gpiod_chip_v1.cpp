// libgpiod 1.x (Debian 12).
#include <gpiod.h>

#include <cerrno>

#include "gpiod_chip.h"

namespace {
// Holds a requested line. The destructor's body runs before FChip is destroyed, so the line is
// released while its chip is still open.
class TLineHold : public TGpioHold {
 public:
  TLineHold(std::shared_ptr<TGpiodChip> chip, gpiod_line* line) : FChip(std::move(chip)), FLine(line) {}
  ~TLineHold() override { gpiod_line_release(FLine); }

 private:
  std::shared_ptr<TGpiodChip> FChip;
  gpiod_line* FLine;
};
}  // namespace

unsigned TGpiodChip::LineCount() const { return gpiod_chip_num_lines(FChip); }

std::optional<unsigned> TGpiodChip::FindLine(const std::string& name) const {
  gpiod_line* line = gpiod_chip_find_line(FChip, name.c_str());
  if (!line) return std::nullopt;
  return gpiod_line_offset(line);
}

std::optional<std::string> TGpiodChip::Holder(unsigned offset) const {
  gpiod_line* line = gpiod_chip_get_line(FChip, offset);
  if (!line || !gpiod_line_is_used(line)) return std::nullopt;
  const char* consumer = gpiod_line_consumer(line);
  // A line in use without a consumer name gives an empty string, which callers can tell from the
  // nothing of a free line.
  return consumer ? consumer : "";
}

std::unique_ptr<TGpioHold> TGpiodChip::RequestOutput(const std::shared_ptr<TGpiodChip>& chip, unsigned offset,
                                                     int value, const char* consumer, int& error) {
  gpiod_line* line = gpiod_chip_get_line(chip->FChip, offset);
  if (!line || gpiod_line_request_output(line, consumer, value) != 0) {
    // Read at once, before another call can overwrite errno; it comes from whichever of the two
    // calls failed.
    error = errno;
    return nullptr;
  }
  // The line pointer belongs to the chip, so the hold shares ownership of the chip.
  return std::make_unique<TLineHold>(chip, line);
}
