#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Culture;
}

namespace Module::Localization {

// Numbered-placeholder formatting: "{0}", "{1,5}", "{0:N0}", "{0:D2}", "{0:F1}", "{0:C0}" (whole numbers in the
// culture's currency), "{0:0.00}", with "{{" and "}}"
// standing for braces. Numbers are written in a culture's conventions. A format that does not fit its arguments (a
// placeholder beyond them, a stray brace, a number form the value cannot take) gives no text and the reason.
class CompositeFormat {
public:
    // One value to fill in: a text (none stands for ""), a whole number or a real number.
    class Argument {
    public:
        Argument(std::nullopt_t) {}
        Argument(const char* text) : text(text != nullptr ? text : "") {}
        Argument(std::string text) : text(std::move(text)) {}
        Argument(std::string_view text) : text(text) {}
        Argument(std::optional<std::string> text) : text(text.value_or("")) {}
        Argument(int value) : kind(Kind::Integer), integer(value) {}
        Argument(long value) : kind(Kind::Integer), integer(value) {}
        Argument(long long value) : kind(Kind::Integer), integer(value) {}
        Argument(unsigned value) : kind(Kind::Integer), integer(value) {}
        Argument(float value);
        Argument(double value);

        // The value in the form the specifier names ("" for the plain form); none when it cannot take it.
        std::optional<std::string> Write(std::string_view specifier, const engine::Culture& culture) const;

    private:
        enum class Kind { Text, Integer, Real };
        std::optional<std::string> WriteInteger(std::string_view specifier, const engine::Culture& culture) const;
        std::optional<std::string> WriteReal(std::string_view specifier, const engine::Culture& culture) const;

        Kind kind = Kind::Text;
        std::string text; // for a real number: its shortest decimal form
        std::int64_t integer = 0;
    };

    struct Result {
        std::optional<std::string> text;
        std::string error;
    };

    static Result Format(std::string_view format, const std::vector<Argument>& arguments,
                         const engine::Culture& culture);
    // The same in the device's culture.
    static Result Format(std::string_view format, const std::vector<Argument>& arguments);
    // The placeholder numbers a format uses, in order of first use; none for a malformed format.
    static std::optional<std::vector<int>> Placeholders(std::string_view format);
};

} // namespace Module::Localization
