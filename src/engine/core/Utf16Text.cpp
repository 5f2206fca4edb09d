/*
 * Walks UTF-8 text one character at a time through Measure to count or cut it in UTF-16 units, and
 * hands categories and white space to ICU after converting the text.
 */
#include "engine/core/Utf16Text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace engine {

void Utf16Text::Measure(std::string_view text, std::size_t& bytes, std::size_t& units) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        // Leads above 0xF4 also land here and count as a single byte; 0x80 to 0xC1 match no branch
        // and stay at one.
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A character cut off by the end of the text, or lacking a continuation byte (10xxxxxx) below,
    // falls back to its first byte alone, so callers still advance by at least one.
    if (length > text.size()) {
        length = 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            length = 1;
            break;
        }
    }
    bytes = length;
    units = length == 4 ? 2 : 1;
}

std::size_t Utf16Text::Length(std::string_view text) {
    std::size_t total = 0;
    while (!text.empty()) {
        std::size_t bytes = 0;
        std::size_t units = 0;
        Measure(text, bytes, units);
        total += units;
        text.remove_prefix(bytes);
    }
    return total;
}

std::string Utf16Text::Prefix(std::string_view text, std::size_t units) {
    std::size_t taken = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t bytes = 0;
        std::size_t count = 0;
        Measure(text.substr(end), bytes, count);
        // A two-unit character is taken whole or not at all: with a limit of 2, "a" followed by
        // one stops after "a".
        if (taken + count > units) {
            break;
        }
        taken += count;
        end += bytes;
    }
    return std::string(text.substr(0, end));
}

std::vector<std::string> Utf16Text::UnitCategories(std::string_view text) {
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    std::vector<std::string> categories;
    categories.reserve(units.length());
    for (int32_t i = 0; i < units.length(); ++i) {
        const char* name =
            u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, u_charType(units.charAt(i)), U_SHORT_PROPERTY_NAME);
        categories.emplace_back(name ? name : "Cn");
    }
    return categories;
}

std::string Utf16Text::TrimWhiteSpace(std::string_view text) {
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    int32_t start = 0;
    int32_t end = units.length();
    while (start < end && u_isUWhiteSpace(units.char32At(start))) {
        start = units.moveIndex32(start, 1);
    }
    // Steps by whole code points, so no surrogate pair is split. Text of white space alone has
    // already brought start up to end, and the result is empty.
    while (end > start && u_isUWhiteSpace(units.char32At(units.moveIndex32(end, -1)))) {
        end = units.moveIndex32(end, -1);
    }
    std::string trimmed;
    units.tempSubStringBetween(start, end).toUTF8String(trimmed);
    return trimmed;
}

} // namespace engine
