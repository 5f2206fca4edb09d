/*
 * Splits the program's arguments into one optional command and a map of options, then hands them
 * out as text or whole numbers. The constructor does all the parsing; the lookups only read the
 * map, and Required and Number throw an error that names the option.
 */
#include "server/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace backend {

CommandLine::CommandLine(int argc, const char* const* argv)
    : CommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc)) {}

CommandLine::CommandLine(std::vector<std::string> words) {
    std::size_t i = 0;
    if (i < words.size() && words[i].rfind("--", 0) != 0) {
        command = words[i++];
    }
    while (i < words.size()) {
        const std::string& word = words[i++];
        if (word.rfind("--", 0) != 0 || word.size() == 2) {
            throw std::runtime_error("\"" + word + "\" is not an option: options are --name value");
        }
        const bool hasValue = i < words.size() && words[i].rfind("--", 0) != 0;
        // A word starting with "--" is never taken as a value, but "-5" is. So "serve --port 80
        // --quiet" gives port "80" and quiet an empty text. A repeated option keeps its last
        // value.
        options[word.substr(2)] = hasValue ? words[i++] : std::string();
    }
}

std::optional<std::string> CommandLine::Option(const std::string& name) const {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : std::optional(found->second);
}

std::string CommandLine::Option(const std::string& name, const std::string& fallback) const {
    return Option(name).value_or(fallback);
}

std::string CommandLine::Required(const std::string& name) const {
    const auto value = Option(name);
    if (!value || value->empty()) {
        throw std::runtime_error(command + " needs --" + name);
    }
    return *value;
}

std::int64_t CommandLine::Number(const std::string& name) const {
    const std::string text = Required(name);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Checking the end refuses trailing text such as "12x"; a number too large for 64 bits is
    // refused through the error.
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw std::runtime_error("--" + name + " is not a whole number: " + text);
    }
    return number;
}

std::int64_t CommandLine::Number(const std::string& name, std::int64_t fallback) const {
    // The fallback serves only an absent option: one given without a value still throws.
    return Option(name) ? Number(name) : fallback;
}

} // namespace backend
