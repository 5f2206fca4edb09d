#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace Module::Localization {

// The text without white space at either end.
inline std::string TrimWhiteSpace(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

} // namespace Module::Localization
