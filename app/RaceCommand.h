#pragma once

#include "CommandLine.h"

class GameWindow;

// The race command: a race through the game's modes with the player's car on the autopilot. It prints the phases
// as they come, the result and experience, the packs the race queued and the wallet once they are claimed, then
// leaves for the menus. Answers the process status.
int RunRace(const CommandLine::Race& options);

// The same race in a window, behind the player's car, which the player drives; for the given frames or until the
// window closes.
int RunRaceInWindow(const CommandLine::Race& options, GameWindow& window, const CommandLine& line);
