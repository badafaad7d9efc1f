/*
 * Keeps the file's name without its folder, and builds the window title from it and the change
 * mark.
 */
#include "image_state.h"

#include <filesystem>

#include "app_title.h"

void TImageState::KeptIn(const std::string& fileName) {
  FFileName = std::filesystem::path(fileName).filename().string();
  FChanged = false;
}

std::string TImageState::Title() const {
  const std::string mark = FChanged ? "*" : "";
  return FFileName.empty() ? mark + AppTitle : mark + FFileName + " — " + AppTitle;
}
