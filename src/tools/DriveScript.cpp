#include "tools/DriveScript.h"

#include <cmath>
#include <sstream>

namespace Module::Cars {

namespace {

bool InRange(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// One line's command; false with the reason when it is malformed.
bool ParseLine(const std::string& line, DriveCommand& command, std::string& reason) {
    std::istringstream fields(line);
    if (!(fields >> command.time >> command.throttle >> command.brake >> command.steer)) {
        reason = "expected <time> <throttle> <brake> <steer> [handbrake]";
        return false;
    }
    std::string handbrake;
    if (fields >> handbrake) {
        if (handbrake != "0" && handbrake != "1") {
            reason = "the handbrake is 0 or 1";
            return false;
        }
        command.handbrake = handbrake == "1";
    }
    std::string rest;
    if (fields >> rest) {
        reason = "unexpected '" + rest + "'";
        return false;
    }
    if (!std::isfinite(command.time) || command.time < 0.0f) {
        reason = "the time must be 0 or more";
        return false;
    }
    if (!InRange(command.throttle, 0.0f, 1.0f) || !InRange(command.brake, 0.0f, 1.0f) ||
        !InRange(command.steer, -1.0f, 1.0f)) {
        reason = "throttle and brake are 0..1, steering -1..1";
        return false;
    }
    return true;
}

} // namespace

bool DriveScript::Parse(std::string_view text, DriveScript& script, std::string& error) {
    script.commands.clear();
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        DriveCommand command;
        std::string reason;
        if (!ParseLine(line, command, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        if (!script.commands.empty() && command.time < script.commands.back().time) {
            error = "line " + std::to_string(number) + ": the time goes back";
            return false;
        }
        script.commands.push_back(command);
    }
    return true;
}

DriveCommand DriveScript::At(float time) const {
    DriveCommand current;
    for (const DriveCommand& command : commands) {
        if (command.time > time) {
            break;
        }
        current = command;
    }
    return current;
}

} // namespace Module::Cars
