#pragma once

#include "CommandLine.h"

// The command line's local-notification options. Answers false, with the reason printed, when the tap names no
// notification.
bool TapNotification(int id);
// Prints the scheduled and shown notifications; the exit status.
int ListNotifications();
