#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Module::Cars {

// The pedals, steering and handbrake a script holds from its time on.
struct DriveCommand {
    float time = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;
};

// Scripted driving for developer runs, benchmarks and behaviour tests. Text, one command per line:
// "<time s> <throttle 0..1> <brake 0..1> <steer -1..1> [handbrake 0|1]"; '#' starts a comment. Times must not
// go back; before the first command everything is released.
class DriveScript {
public:
    std::vector<DriveCommand> commands;

    // The largest script file read; a longer one is no script.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    // False with a message naming the line when the text is not a script.
    static bool Parse(std::string_view text, DriveScript& script, std::string& error);
    // The script in a regular file of at most MaxFileBytes; false with the reason otherwise (a device or a pipe is
    // never read, so it can neither block nor grow the memory without end).
    static bool ReadFile(const std::filesystem::path& file, DriveScript& script, std::string& error);
    // The command in force at the time.
    DriveCommand At(float time) const;
};

} // namespace Module::Cars
