// libgpiod 2.x (Debian 13 and later).
#include <gpiod.h>

#include <cerrno>

#include "gpiod_chip.h"

namespace {
// Reads a chip's line facts through libgpiod and takes lines as outputs. The queries each fetch an
// info object, copy what they need and free it. RequestOutput builds a request and hands it to a
// TLineHold, which keeps the line until it is destroyed. Its destructor body releases the request
// before FChip drops its share, so the chip outlives the request.
class TLineHold : public TGpioHold {
 public:
  TLineHold(std::shared_ptr<TGpiodChip> chip, gpiod_line_request* request)
      : FChip(std::move(chip)), FRequest(request) {}
  ~TLineHold() override { gpiod_line_request_release(FRequest); }

 private:
  std::shared_ptr<TGpiodChip> FChip;
  gpiod_line_request* FRequest;
};
}  // namespace

unsigned TGpiodChip::LineCount() const {
  gpiod_chip_info* info = gpiod_chip_get_info(FChip);
  if (!info) return 0;
  const unsigned count = static_cast<unsigned>(gpiod_chip_info_get_num_lines(info));
  gpiod_chip_info_free(info);
  return count;
}

std::optional<unsigned> TGpiodChip::FindLine(const std::string& name) const {
  const int offset = gpiod_chip_get_line_offset_from_name(FChip, name.c_str());
  if (offset < 0) return std::nullopt;
  return static_cast<unsigned>(offset);
}

// nullopt means free, or that the line's info could not be read; an empty string means in use by a
// holder that gave no name.
std::optional<std::string> TGpiodChip::Holder(unsigned offset) const {
  gpiod_line_info* info = gpiod_chip_get_line_info(FChip, offset);
  if (!info) return std::nullopt;
  std::optional<std::string> holder;
  if (gpiod_line_info_is_used(info)) {
    const char* consumer = gpiod_line_info_get_consumer(info);
    // Copied into the string here, because the consumer text belongs to info, which is freed
    // below.
    holder = consumer ? consumer : "";
  }
  gpiod_line_info_free(info);
  return holder;
}

std::unique_ptr<TGpioHold> TGpiodChip::RequestOutput(const std::shared_ptr<TGpiodChip>& chip, unsigned offset,
                                                     int value, const char* consumer, int& error) {
  gpiod_line_settings* settings = gpiod_line_settings_new();
  gpiod_line_config* lines = gpiod_line_config_new();
  gpiod_request_config* config = gpiod_request_config_new();
  gpiod_line_request* request = nullptr;
  if (settings && lines && config) {
    gpiod_line_settings_set_direction(settings, GPIOD_LINE_DIRECTION_OUTPUT);
    // Set together with the direction, so the line becomes an output already at the wanted level;
    // any value but 0 is active.
    gpiod_line_settings_set_output_value(settings, value ? GPIOD_LINE_VALUE_ACTIVE : GPIOD_LINE_VALUE_INACTIVE);
    gpiod_request_config_set_consumer(config, consumer);
    if (gpiod_line_config_add_line_settings(lines, &offset, 1, settings) == 0)
      request = gpiod_chip_request_lines(chip->FChip, config, lines);
  }
  // Read before the frees, which may change errno; it has a meaning only when request is null.
  error = errno;
  gpiod_request_config_free(config);
  gpiod_line_config_free(lines);
  gpiod_line_settings_free(settings);
  if (!request) return nullptr;
  return std::make_unique<TLineHold>(chip, request);
}
