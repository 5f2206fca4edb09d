#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// "trelune-backend <command> [--name value]... [--flag]...": the command and its options.
class CommandLine {
public:
    // Throws std::runtime_error for an option without a name.
    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(std::vector<std::string> words);

    const std::string& Command() const { return command; }
    std::optional<std::string> Option(const std::string& name) const;
    std::string Option(const std::string& name, const std::string& fallback) const;
    // A required option; throws naming it when absent.
    std::string Required(const std::string& name) const;
    // A whole number; throws when absent (without fallback) or not a number.
    std::int64_t Number(const std::string& name) const;
    std::int64_t Number(const std::string& name, std::int64_t fallback) const;
    bool Flag(const std::string& name) const { return options.contains(name); }

private:
    std::string command;
    std::map<std::string, std::string> options;
};

} // namespace backend
