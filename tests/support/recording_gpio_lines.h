// GPIO lines that record when each is driven and released, on the clock the
// test gives, so that a test can set them beside the chip's writes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpio_lines.h"

class TRecordingGpioLines : public TGpioLines {
 public:
  struct TEvent {
    uint64_t us;
    std::string what;  // "GPIO26=0" when driven, "GPIO26 released"
  };

  explicit TRecordingGpioLines(std::function<uint64_t()> now) : FNow(std::move(now)) {}

  std::unique_ptr<TGpioHold> DriveOutput(const TGpioLineSpec& line, int value) override {
    if (failure) throw TGpioError(*failure);
    events.push_back({FNow(), line.Text() + "=" + std::to_string(value)});
    ++FHeld;
    if (onDrive) onDrive(value);
    return std::make_unique<THold>(*this, line.Text());
  }

  std::string Look(const TGpioLineSpec& line) override {
    if (failure) throw TGpioError(*failure);
    return line.name.empty() ? line.Text() : "gpiochip0:26";
  }

  bool Held() const { return FHeld > 0; }

  std::optional<std::string> failure;  // what a request throws, when set
  // What the line is wired to, such as a simulated chip's WP pin.
  std::function<void(int value)> onDrive;
  std::function<void()> onRelease;
  std::vector<TEvent> events;

 private:
  struct THold : TGpioHold {
    THold(TRecordingGpioLines& lines, std::string name) : FLines(lines), FName(std::move(name)) {}
    ~THold() override {
      FLines.events.push_back({FLines.FNow(), FName + " released"});
      --FLines.FHeld;
      if (FLines.onRelease) FLines.onRelease();
    }
    TRecordingGpioLines& FLines;
    std::string FName;
  };

  std::function<uint64_t()> FNow;
  int FHeld = 0;
};
