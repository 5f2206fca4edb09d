#pragma once

#include <optional>
#include <string>
#include <vector>

// What the trelune executable was asked to do.
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<int> frames; // run this many frames and exit
    std::string error;         // set when the arguments could not be read

    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};
