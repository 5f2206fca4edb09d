#include "CommandLine.h"

#include <charconv>

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--frames") {
            int count = 0;
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
            if (error != std::errc() || end != value.data() + value.size() || count < 0) {
                line.error = "--frames needs a whole number of frames, got '" + value + "'";
                return line;
            }
            line.frames = count;
        } else {
            line.error = "unknown argument '" + argument + "'";
            return line;
        }
    }
    return line;
}

const char* CommandLine::Usage() {
    return "usage: trelune [--headless] [--frames N]\n"
           "  --headless   run without a window or sound (the default where no display exists)\n"
           "  --frames N   run N frames of the boot scene at a fixed frame time and exit\n";
}
