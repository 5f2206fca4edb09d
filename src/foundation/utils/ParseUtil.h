#pragma once

#include <optional>
#include <string_view>

namespace OstrelLib::Utils {

// Version texts to comparable integers: "1.42" -> 1420, "1.4.2" -> 1420, "2" -> 2000, "12345" -> 12345.
class ParseUtil {
public:
    static constexpr std::string_view SPACE = "";
    static constexpr std::string_view DOT = ".";
    static constexpr std::string_view COMMA = ",";

    // Dots and commas are removed and the rest read as a 32-bit integer (sign and surrounding white space
    // allowed); a positive value below 1000 is scaled by ten until it reaches 1000. Text that does not parse, and a
    // value of 0 or below (which no scaling brings to a version), give 5000.
    static int ParseInt(std::string_view version);
    static int ParseInt(float version);
    // A whole number in invariant form: an optional sign and decimal digits, white space around them allowed.
    static std::optional<int> TryParseInt(std::string_view text);

    static constexpr int Fallback = 5000;
};

} // namespace OstrelLib::Utils
