/*
 * Reads a timed list of driving inputs from text and answers which input holds at a given moment.
 * ReadFile checks and loads the file, then hands its text to Parse, which takes it line by line
 * and stops at the first bad one. Parse keeps the commands in time order, and At relies on that
 * order.
 */
#include "tools/DriveScript.h"

#include "engine/storage/AtomicFile.h"
#include "tools/ArgumentText.h"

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
    // The handbrake is optional and read as a word, so 2 or 1x is refused rather than partly read
    // as a number.
    if (fields >> handbrake) {
        if (handbrake != "0" && handbrake != "1") {
            reason = "the handbrake is 0 or 1";
            return false;
        }
        command.handbrake = handbrake == "1";
    }
    // Whatever follows the fifth field is an error, so a misplaced value is not silently ignored.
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
    // Old commands go first. After a failure the script still holds the lines read before the bad
    // one, so callers must heed the result.
    script.commands.clear();
    std::istringstream lines{std::string(text)};
    std::string line;
    // The number also advances on skipped lines, so an error names the line as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Drops a comment; without a # the find gives npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        // The \r makes an empty line of a file with Windows line ends count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        DriveCommand command;
        std::string reason;
        if (!ParseLine(line, command, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        // Equal times are allowed, and the later line then wins in At.
        if (!script.commands.empty() && command.time < script.commands.back().time) {
            error = "line " + std::to_string(number) + ": the time goes back";
            return false;
        }
        script.commands.push_back(command);
    }
    return true;
}

bool DriveScript::ReadFile(const std::filesystem::path& file, DriveScript& script, std::string& error) {
    const std::string name = QuotedArgument(file.string());
    std::error_code status;
    if (!std::filesystem::is_regular_file(file, status)) {
        error = "the script " + name + (status ? " could not be read: " + status.message() : " is not a regular file");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, status);
    // A failed size query is not reported here; the read below decides.
    if (!status && size > MaxFileBytes) {
        error = "the script " + name + " is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB";
        return false;
    }
    // Read without blocking and only as a regular file, whatever took the file's place since.
    const std::optional<engine::Bytes> bytes = engine::AtomicFile::Read(file);
    // The size is checked again on the bytes actually read, since the file may have grown after
    // the first check.
    if (!bytes || bytes->size() > MaxFileBytes) {
        error = "the script " + name + " could not be read";
        return false;
    }
    if (!Parse(engine::ToString(*bytes), script, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

// Inputs are held, not blended: with commands at 0, 2 and 5 seconds, time 4.9 gives the one from 2
// and time 5 the one from 5. Before the first command, or with an empty script, a default
// DriveCommand is returned.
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
