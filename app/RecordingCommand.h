#pragma once

#include <filesystem>

// The tutorial's recordings: the tutorial settings' track and two cars, both on the autopilot from their places on
// the grid, each with a race recorder from the start for the given seconds of recording (or to the finish); writes
// TutorialPlayer.json and TutorialRival.json into the folder, the same bytes each run. Answers the process status.
int RecordTutorialCars(const std::filesystem::path& folder, float seconds);
