#pragma once

#include "CommandLine.h"

// The headless drive tool: drives the cars by the script and prints the first car's speed, gear, engine speed and
// position over time. Answers the process status.
int RunDrive(const CommandLine::Drive& options);
