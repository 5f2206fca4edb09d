#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Lengths and cuts of UTF-8 text counted in UTF-16 units, as the backend and the keyboard count them: a character
// beyond the basic plane is two units, and a byte that is no valid UTF-8 counts as one unit of its own.
class Utf16Text {
public:
    static std::size_t Length(std::string_view text);
    // The longest start of the text of at most `units` units that ends between two characters.
    static std::string Prefix(std::string_view text, std::size_t units);
    // The Unicode general category of each UTF-16 unit in order, by its short name ("Lu", "Nd", "Mn", ...): the two
    // units of a character beyond the basic plane are surrogates ("Cs"), a byte that is no valid UTF-8 is U+FFFD.
    static std::vector<std::string> UnitCategories(std::string_view text);
    // The text without the Unicode white space at its start and end.
    static std::string TrimWhiteSpace(std::string_view text);

private:
    // The bytes and units of the character at the start of `text` (not empty).
    static void Measure(std::string_view text, std::size_t& bytes, std::size_t& units);
};

} // namespace engine
