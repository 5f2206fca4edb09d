/*
 * Fills numbered placeholders in a text with values written by a culture's rules. A parser first
 * splits the format into literal pieces and placeholder items, or stops with a reason. Format then
 * walks the pieces, has each argument write itself in the requested form, pads the outcome and
 * joins everything. Any failure on the way drops the text built so far and returns only the
 * reason. Placeholders uses the same parser but looks at the argument numbers alone.
 */
#include "ui/localization/CompositeFormat.h"

#include "engine/device/Culture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace Module::Localization {

namespace {

// One placeholder of a format: which argument, padded to how many characters (negative: on the right), in
// which form.
struct Item {
    int index = 0;
    int alignment = 0;
    // A view into the format text and not a copy, so an item must not outlive the text it was
    // parsed from.
    std::string_view specifier;
};

// The widest padding a placeholder may ask for: far beyond any text on screen, and small enough that a damaged
// format cannot grow its text without bound.
constexpr int MaxAlignment = 1000;

using Segment = std::variant<std::string, Item>;

// An empty error means success; on failure the segments are left empty.
struct Parsed {
    std::vector<Segment> segments;
    std::string error;
};

// A single pass over the format. The position is shared by all reading methods and stands on the
// next unread character; an instance is meant for one Run, since nothing resets it.
class Parser {
public:
    explicit Parser(std::string_view format) : format(format) {}

    Parsed Run() {
        Parsed parsed;
        std::string literal;
        while (position < format.size()) {
            const char c = format[position++];
            // Doubled braces are tested first, so they become one literal brace before either
            // brace can count as syntax: "{{0}}" gives the text "{0}" and no placeholder.
            if ((c == '{' || c == '}') && Peek() == c) {
                literal += c;
                ++position;
            } else if (c == '}') {
                return Failure("a closing brace without its opening brace at " + std::to_string(position - 1));
            } else if (c == '{') {
                std::optional<Item> item = ReadItem();
                if (!item) {
                    return Failure(error);
                }
                // The literal is stored even when empty, so pieces alternate: "{0}{1}" yields "",
                // item 0, "", item 1, "".
                parsed.segments.emplace_back(std::move(literal));
                // A moved-from string has an unspecified value, so it is emptied before the next
                // literal is gathered.
                literal.clear();
                parsed.segments.emplace_back(*item);
            } else {
                literal += c;
            }
        }
        parsed.segments.emplace_back(std::move(literal));
        return parsed;
    }

private:
    // The end of the text reads as a null character, which matches no syntax, so callers need no
    // bounds check of their own.
    char Peek() const { return position < format.size() ? format[position] : '\0'; }
    void SkipBlanks() {
        while (Peek() == ' ') {
            ++position;
        }
    }
    std::optional<int> ReadNumber() {
        const std::size_t start = position;
        // Six digits at most keep the value within an int. With "{1234567}" the number read is
        // 123456, and the leftover 7 then makes the placeholder fail as unclosed.
        while (Peek() >= '0' && Peek() <= '9' && position - start < 6) {
            ++position;
        }
        if (position == start) {
            return std::nullopt;
        }
        int value = 0;
        std::from_chars(format.data() + start, format.data() + position, value);
        return value;
    }
    std::optional<Item> ReadItem() {
        // The opening brace has already been consumed, so its offset, used in the messages, is one
        // back.
        const std::size_t opening = position - 1;
        Item item;
        // No blanks are skipped before the number, so "{ 0}" is refused, while "{0 , 5 }" is
        // accepted.
        const std::optional<int> index = ReadNumber();
        if (!index) {
            return Fail("a placeholder without an argument number at " + std::to_string(opening));
        }
        item.index = *index;
        SkipBlanks();
        if (Peek() == ',') {
            ++position;
            SkipBlanks();
            const bool left = Peek() == '-';
            position += left ? 1 : 0;
            const std::optional<int> width = ReadNumber();
            if (!width) {
                return Fail("a placeholder with a malformed width at " + std::to_string(opening));
            }
            if (*width > MaxAlignment) {
                return Fail("a placeholder wider than " + std::to_string(MaxAlignment) + " at " +
                            std::to_string(opening));
            }
            // The sign carries the side: "{0,-5}" stores -5 and pads on the right, "{0,5}" pads on
            // the left.
            item.alignment = left ? -*width : *width;
            SkipBlanks();
        }
        if (Peek() == ':') {
            const std::size_t start = ++position;
            // An opening brace ends the form as well, so a nested "{0:{1}}" fails below as
            // unclosed. Blanks inside the form are kept.
            while (position < format.size() && format[position] != '}' && format[position] != '{') {
                ++position;
            }
            item.specifier = format.substr(start, position - start);
        }
        if (Peek() != '}') {
            return Fail("an unclosed placeholder at " + std::to_string(opening));
        }
        ++position;
        return item;
    }
    std::optional<Item> Fail(std::string reason) {
        error = std::move(reason);
        return std::nullopt;
    }
    Parsed Failure(std::string reason) { return {{}, "Malformed format \"" + std::string(format) + "\": " + reason}; }

    std::string_view format;
    std::size_t position = 0;
    std::string error;
};

// The number after a specifier's letter ("N0" -> 0), or the default when there is none; none when it is no number.
std::optional<int> Precision(std::string_view specifier, int fallback) {
    // Callers have already matched a letter, so the specifier holds at least one character here.
    if (specifier.size() == 1) {
        return fallback;
    }
    int digits = 0;
    const auto [end, failure] = std::from_chars(specifier.data() + 1, specifier.data() + specifier.size(), digits);
    // The digits must run to the end and not exceed 99: "N2x" and "N100" are both refused.
    if (failure != std::errc() || end != specifier.data() + specifier.size() || digits > 99) {
        return std::nullopt;
    }
    return digits;
}

// The decimals of a custom pattern of the form "0", "0.0", "0.00", ...; none for any other pattern.
std::optional<int> CustomDecimals(std::string_view specifier) {
    if (specifier.empty() || specifier.front() != '0') {
        return std::nullopt;
    }
    if (specifier == "0") {
        return 0;
    }
    // At least one zero must follow the point. "0.00" has four characters and gives 2 decimals,
    // while "0." and "00" match nothing.
    if (specifier.size() < 3 || specifier[1] != '.' ||
        !std::all_of(specifier.begin() + 2, specifier.end(), [](char c) { return c == '0'; })) {
        return std::nullopt;
    }
    return static_cast<int>(specifier.size() - 2);
}

// An empty specifier counts as "G", the plain form, and lower case equals upper case, so "n0"
// works like "N0".
char Letter(std::string_view specifier) {
    const char c = specifier.empty() ? 'G' : specifier.front();
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the bit form 10xxxxxx; a
// two-byte accented letter counts once.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Aligned(std::string text, int alignment) {
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    const std::size_t length = CodePoints(text);
    // Long text is never cut. An alignment of 0 also returns here, so the sign test below sees
    // only real widths: "42" at 5 gets three blanks in front, at -5 three behind.
    if (length >= width) {
        return text;
    }
    const std::string padding(width - length, ' ');
    return alignment > 0 ? padding + text : text + padding;
}

// Being a template, it keeps a float a float: 0.1f gives "0.1", whereas widening it to double
// first would expose digits the float never meant. Very large values come out with an exponent,
// such as "1e+20".
template <typename T> std::string Shortest(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

} // namespace

CompositeFormat::Argument::Argument(float value) : kind(Kind::Real), text(Shortest(value)) {}

CompositeFormat::Argument::Argument(double value) : kind(Kind::Real), text(Shortest(value)) {}

std::optional<std::string> CompositeFormat::Argument::Write(std::string_view specifier,
                                                            const engine::Culture& culture) const {
    switch (kind) {
    case Kind::Integer:
        return WriteInteger(specifier, culture);
    case Kind::Real:
        return WriteReal(specifier, culture);
    case Kind::Text:
        break;
    }
    return text; // texts have no forms: a specifier is ignored
}

std::optional<std::string> CompositeFormat::Argument::WriteInteger(std::string_view specifier,
                                                                   const engine::Culture& culture) const {
    // Zero patterns go first, because their leading '0' is no letter the switch knows and would
    // end in its refusal.
    if (const std::optional<int> decimals = CustomDecimals(specifier)) {
        return culture.FormatDecimal(std::to_string(integer), *decimals, false);
    }
    switch (Letter(specifier)) {
    case 'G':
        // "G" takes no digits here, so "G5" is refused.
        return specifier.size() <= 1 ? std::optional(culture.FormatInteger(integer)) : std::nullopt;
    case 'D':
        if (const std::optional<int> digits = Precision(specifier, 1)) {
            return culture.FormatInteger(integer, *digits, false);
        }
        return std::nullopt;
    case 'N':
    case 'F':
        if (const std::optional<int> decimals = Precision(specifier, 2)) {
            // The integer is passed as decimal text, the same input that real numbers use. "N" and
            // "F" differ only in the last flag.
            return culture.FormatDecimal(std::to_string(integer), *decimals, Letter(specifier) == 'N');
        }
        return std::nullopt;
    case 'C':
        if (const std::optional<int> decimals = Precision(specifier, 2)) {
            return culture.FormatCurrency(integer, *decimals);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> CompositeFormat::Argument::WriteReal(std::string_view specifier,
                                                                const engine::Culture& culture) const {
    if (const std::optional<int> decimals = CustomDecimals(specifier)) {
        return culture.FormatDecimal(text, *decimals, false);
    }
    switch (Letter(specifier)) {
    case 'G':
        return specifier.size() <= 1 ? culture.FormatDecimal(text, -1, false) : std::nullopt;
    case 'N':
    case 'F':
        if (const std::optional<int> decimals = Precision(specifier, 2)) {
            return culture.FormatDecimal(text, *decimals, Letter(specifier) == 'N');
        }
        return std::nullopt;
    default:
        return std::nullopt; // "D" and the rest take whole numbers only
    }
}

CompositeFormat::Result CompositeFormat::Format(std::string_view format, const std::vector<Argument>& arguments,
                                                const engine::Culture& culture) {
    Parsed parsed = Parser(format).Run();
    if (!parsed.error.empty()) {
        return {std::nullopt, parsed.error};
    }
    std::string text;
    for (const Segment& segment : parsed.segments) {
        if (const auto* literal = std::get_if<std::string>(&segment)) {
            text += *literal;
            continue;
        }
        const Item& item = std::get<Item>(segment);
        // Only the upper bound needs a test, as the parser reads no sign in front of an argument
        // number. Arguments that no placeholder uses are accepted silently.
        if (item.index >= static_cast<int>(arguments.size())) {
            return {std::nullopt, "The format \"" + std::string(format) + "\" asks for argument {" +
                                      std::to_string(item.index) + "} of " + std::to_string(arguments.size())};
        }
        std::optional<std::string> value = arguments[item.index].Write(item.specifier, culture);
        if (!value) {
            return {std::nullopt, "The format \"" + std::string(format) + "\" has a form \"" +
                                      std::string(item.specifier) + "\" its argument cannot take"};
        }
        // Padding comes after the number is written, so separators and signs count towards the
        // width.
        text += Aligned(std::move(*value), item.alignment);
    }
    return {std::move(text), {}};
}

CompositeFormat::Result CompositeFormat::Format(std::string_view format, const std::vector<Argument>& arguments) {
    // The culture is looked up on each call, not remembered.
    return Format(format, arguments, engine::Culture::Current());
}

std::optional<std::vector<int>> CompositeFormat::Placeholders(std::string_view format) {
    Parsed parsed = Parser(format).Run();
    if (!parsed.error.empty()) {
        return std::nullopt;
    }
    std::vector<int> indices;
    for (const Segment& segment : parsed.segments) {
        // Repeats are dropped: "{1} {0} {1}" gives 1, 0. Forms are not checked, and a format
        // without placeholders gives an empty list, unlike a malformed one.
        if (const auto* item = std::get_if<Item>(&segment);
            item != nullptr && std::find(indices.begin(), indices.end(), item->index) == indices.end()) {
            indices.push_back(item->index);
        }
    }
    return indices;
}

} // namespace Module::Localization
