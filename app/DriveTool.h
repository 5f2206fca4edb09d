#pragma once

#include "CommandLine.h"

class GameWindow;

// The headless drive tool: drives the cars by the script and prints the first car's speed, gear, engine speed and
// position over time. Answers the process status.
int RunDrive(const CommandLine::Drive& options);

// The drive in a window, through the race camera on the first car: the player drives it (unless a script does) until
// the window closes, or for the given frames. Answers the process status.
int RunDriveInWindow(const CommandLine::Drive& options, GameWindow& window, const CommandLine& line);
