#include "board_settings.h"

#include <glib.h>

#include "custom_template.h"
#include "text_files.h"
#include "uuid_source.h"

TFieldProblem WriteProtectProblem(const TWriteProtectSetting& setting) {
  if (setting.line.empty() || ParseGpioLineSpec(setting.line)) return {};
  return {"eWpLine", "\"" + setting.line + "\" is no GPIO line: give its name, such as GPIO26, or its chip and offset, such as "
         "gpiochip0:26."};
}

TWriteProtectPlan WriteProtectPlanOf(const TWriteProtectSetting& setting, std::shared_ptr<TGpioLines> gpio) {
  TWriteProtectPlan plan;
  if (const std::optional<TGpioLineSpec> line = ParseGpioLineSpec(setting.line)) {
    plan.line = TWriteProtectLine{*line, setting.activeLow};
    plan.gpio = std::move(gpio);
  }
  return plan;
}

TFieldProblem ProductionProblem(const TProductionSettings& settings) {
  std::string problem;
  if (!TSerialFormat::Parse(settings.serialFormat, problem)) return {"eSerialFormat", problem};
  if (!settings.macBlock.empty() && !ParseMacBlock(settings.macBlock, problem)) return {"eMacBlock", problem};
  return {};
}

std::optional<TProductionRun> ProductionRunOf(const TProductionSettings& settings, std::string& problem) {
  TProductionRun run;
  TAllocationRequest& a = run.allocation;
  a.serialStart = settings.serialStart;
  const std::optional<TSerialFormat> format = TSerialFormat::Parse(settings.serialFormat, problem);
  if (!format) return std::nullopt;
  a.serialFormat = *format;
  if (!settings.macBlock.empty()) {
    a.macBlock = ParseMacBlock(settings.macBlock, problem);
    if (!a.macBlock) return std::nullopt;
    a.macsPerBoard = static_cast<unsigned>(settings.macsPerBoard);
  }
  a.freshUuid = [] { return SystemUuid(); };
  a.station = settings.station.empty() ? g_get_host_name() : settings.station;
  if (!settings.customTemplate.empty()) {
    try {
      run.board.custom.templateText = ReadFileText(settings.customTemplate);
    } catch (const TFailed& failed) {
      problem = failed.failure.detail;
      return std::nullopt;
    }
    problem = CustomTemplateProblem(settings.customTemplate, run.board.custom.templateText);
    if (!problem.empty()) return std::nullopt;
  }
  return run;
}
