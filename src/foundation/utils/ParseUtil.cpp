/*
 * Reduces version texts and floats to one integer scale. The float overload prints its number and
 * hands the text to the string overload, which strips separators, parses through TryParseInt and
 * scales the result. Failures in either overload end in the same fallback value, so callers get no
 * separate error signal.
 */
#include "foundation/utils/ParseUtil.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace OstrelLib::Utils {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<int> ParseUtil::TryParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a minus but no plus, so the plus is removed here. "+-5" must be refused
    // explicitly, or the remainder would parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters such as "12a"; a number too large for int arrives
    // as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int ParseUtil::ParseInt(std::string_view version) {
    std::string digits;
    for (char c : version) {
        if (c != DOT[0] && c != COMMA[0]) {
            digits += c;
        }
    }
    const std::optional<int> parsed = TryParseInt(digits);
    // This must precede the scaling: 0 times ten stays 0 and the loop would never end.
    if (!parsed || *parsed <= 0) {
        return Fallback;
    }
    int value = *parsed;
    while (value < 1000) {
        value *= 10;
    }
    return value;
}

int ParseUtil::ParseInt(float version) {
    std::array<char, 64> text{};
    // Writes the shortest text that reads back as the same float, so 1.42f becomes "1.42" and then
    // 1420. Exponent forms such as "1e+20" do not parse and give the fallback.
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc{}) {
        return Fallback;
    }
    return ParseInt(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

} // namespace OstrelLib::Utils
