// The window's file and chip commands over a simulated chip, with the dialogs
// answered by a script and no display: a chip job's work runs on the test's
// thread, and what it returns is applied at once, as the window does when the
// job ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "chip_commands.h"
#include "file_commands.h"
#include "recording_gpio_lines.h"
#include "recording_job.h"
#include "scripted_dialogs.h"
#include "sim_24cxx.h"

class CommandsTest : public testing::Test {
 protected:
  explicit CommandsTest(TEpromCapacity part = ec32)
      : chip(TSim24Cxx::For(part)), ctlr(part, {}, chip, chip->Clock()) {
    // As the window does: a flash's question on the pages it will write is the chip commands'.
    job.onWrites = [this](const TWriteTally& planned) { return chipCommands.ConfirmFlash(planned); };
  }

  // The job's work and then its outcome; nothing when the command started no job.
  std::optional<TCommandOutcome> Run(const std::optional<TChipJobPlan>& plan) {
    if (!plan) return std::nullopt;
    return plan->work(job)();
  }
  // The write-protect line GPIO26, driven around the writes, on the chip's clock.
  TWriteProtectPlan Line() {
    TWriteProtectPlan plan;
    plan.line = TWriteProtectLine{*ParseGpioLineSpec("GPIO26"), false};
    plan.gpio = gpio;
    return plan;
  }

  std::shared_ptr<TSim24Cxx> chip;
  THat_eeprom_ctlr ctlr;
  TScriptedDialogs dialogs;
  TImageState image;
  TRecordingJob job;
  std::shared_ptr<TRecordingGpioLines> gpio =
      std::make_shared<TRecordingGpioLines>([clock = chip->Clock()] { return static_cast<uint64_t>(clock->Now().count()); });
  TFileCommands files{ctlr, dialogs, image};
  TChipCommands chipCommands{ctlr, dialogs, image};
};
