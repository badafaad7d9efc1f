// What "Program next board" makes of the remembered settings: each board's
// data from the registry and the write-protect line around its flash.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "board_recorders.h"
#include "field_problem.h"
#include "gpio_lines.h"
#include "zorvane_settings.h"

// Why the line's text is no line, at the dialog's line field; or no text.
TFieldProblem WriteProtectProblem(const TWriteProtectSetting& setting);
TWriteProtectPlan WriteProtectPlanOf(const TWriteProtectSetting& setting, std::shared_ptr<TGpioLines> gpio);

// Why the serial format or the MAC block cannot be used, at the dialog's field; or no text.
TFieldProblem ProductionProblem(const TProductionSettings& settings);
// The run, the template's text read; nothing and why in problem.
std::optional<TProductionRun> ProductionRunOf(const TProductionSettings& settings, std::string& problem);
