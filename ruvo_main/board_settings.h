// What "Program next board" makes of the remembered settings: the production
// run's request, and its problems worded with the window's settings.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "field_problem.h"
#include "gpio_lines.h"
#include "production_run.h"
#include "unprotected_write.h"
#include "zorvane_settings.h"

// Why the line's text is no line, at the dialog's line field; or no text.
TFieldProblem WriteProtectProblem(const TWriteProtectSetting& setting);
TWriteProtectPlan WriteProtectPlanOf(const TWriteProtectSetting& setting, std::shared_ptr<TGpioLines> gpio);

// The request for the image on screen, as settings say.
TProductionRequest ProductionRequestOf(const TSettings& settings, const TEpromBuffer& image, TLayoutFamily family);
// Why the production settings cannot be used, naming the dialog's fields, at
// the field at fault; no text when they can.
TFieldProblem ProductionProblem(const TProductionSettings& settings);
std::string ProductionProblemText(const TRequestProblem& problem);
