#pragma once

#include "server/CommandLine.h"

namespace backend {

// The program's commands: serving, making its TLS files and settings, and the operator's commands on the
// database (there is no administration over the network). Each answers the process's exit code and reports
// failures on stderr.
class BackendCommands {
public:
    static int Run(const CommandLine& line);
};

} // namespace backend
