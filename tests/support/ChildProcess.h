#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// How a program run by RunChild ended.
struct ChildResult {
    // The exit status; none when the child was killed (by the time-out or a signal of its own).
    std::optional<int> exitCode;
    bool timedOut = false;
    std::string out;
    std::string err;
    double seconds = 0.0;
};

// Runs a program with arguments, stdin from /dev/null, in this process's environment changed by `environment` (a
// value of none removes the variable); a child still running after `timeoutSeconds` is killed.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::optional<std::string>>& environment, double timeoutSeconds);

} // namespace testing_support
