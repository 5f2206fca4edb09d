#pragma once

#include <string>

// The command line's edits of the desktop store sandbox's account between runs: list the orders, pay or decline a
// pending one, refund a bought one, or reset the account. Answers the exit status.
int StoreSandboxCommand(const std::string& action, const std::string& orderId);
