// The caption of the main window and of the message boxes.
#pragma once

constexpr const char* AppTitle = "Zorvane";
