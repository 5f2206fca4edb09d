#pragma once

#include "CommandLine.h"

// Shows (logs) the notifications that fell due while the game was closed, as a phone would have.
void ShowDueNotifications();
// The command line's local-notification options. Answers false, with the reason printed, when the tap names no
// notification.
bool TapNotification(int id);
// How the desktop answers the game's request for permission to post notifications.
void AnswerNotificationRequests(bool allow);
// Prints the scheduled and shown notifications; the exit status.
int ListNotifications();
