/*
 * Runs composite formats through CompositeFormat and compares the text, the error and the list of
 * placeholders it gives. The table of cases fills each format twice, once as en-US and once as
 * de-DE, so that separators and currency are seen to follow the culture. The single tests after it
 * cover the error message, the limit on padding and the placeholder list.
 */
#include "ui/localization/CompositeFormat.h"

#include "engine/device/Culture.h"

#include <gtest/gtest.h>

using Module::Localization::CompositeFormat;
using Argument = CompositeFormat::Argument;

namespace {

// An empty optional as the expected text means the format must be refused, which is not the same
// as an expected "".
struct FormatCase {
    const char* format;
    std::vector<Argument> arguments;
    std::optional<std::string> english;
    std::optional<std::string> german;

    // Lets a failing case show its format string rather than the bytes of the struct.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }
};

class CompositeFormatCases : public testing::TestWithParam<FormatCase> {};

TEST_P(CompositeFormatCases, FillsPlaceholdersInTheCulture) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(CompositeFormat::Format(c.format, c.arguments, engine::Culture("en-US")).text, c.english) << c.format;
    EXPECT_EQ(CompositeFormat::Format(c.format, c.arguments, engine::Culture("de-DE")).text, c.german) << c.format;
}

// "{{{0}}}" reads as an escaped brace, the placeholder and another escaped brace, so 1 gives
// "{1}". A positive width pads on the left and a negative one on the right: 7 in four places is "
// 7" or "7   ". 2.25 lies exactly halfway and must round away from zero to 2.3. D2 leaves a text
// argument as it is but refuses the fraction 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFormatCases,
    testing::Values(
        FormatCase{"Level {0}", {12}, "Level 12", "Level 12"},
        FormatCase{"{1} before {0}", {"a", "b"}, "b before a", "b before a"},
        FormatCase{"{0:N0}", {1234567}, "1,234,567", "1.234.567"},
        FormatCase{"{0:D2}:{1:D3}", {5, 7}, "05:007", "05:007"},
        FormatCase{
            "AVATAR CASH TUTAR {0:C0}", {40000}, "AVATAR CASH TUTAR $40,000", "AVATAR CASH TUTAR 40.000\u00a0\u20ac"},
        FormatCase{"{0:F1}", {2.25f}, "2.3", "2,3"}, FormatCase{"{0:0.00}", {2.5f}, "2.50", "2,50"},
        FormatCase{"{0}", {2.5f}, "2.5", "2,5"}, FormatCase{"{0}", {std::nullopt}, "", ""},
        FormatCase{"{{{0}}}", {1}, "{1}", "{1}"}, FormatCase{"[{0,4}|{0,-4}]", {7}, "[   7|7   ]", "[   7|7   ]"},
        FormatCase{"{0:D2}", {"text"}, "text", "text"}, FormatCase{"Level {1}", {3}, std::nullopt, std::nullopt},
        FormatCase{"Level {0", {3}, std::nullopt, std::nullopt},
        FormatCase{"Level 0}", {3}, std::nullopt, std::nullopt}, FormatCase{"{x}", {3}, std::nullopt, std::nullopt},
        FormatCase{"{0:D2}", {2.5f}, std::nullopt, std::nullopt},
        FormatCase{"{0:Q}", {2}, std::nullopt, std::nullopt}));

TEST(CompositeFormat, AFailureSaysWhy) {
    const auto result = CompositeFormat::Format("Level {1}", {3});
    EXPECT_FALSE(result.text);
    EXPECT_NE(result.error.find("{1}"), std::string::npos) << result.error;
}

// The limit is inclusive and holds for both signs: 1000 and -1000 still pad, 1001 is refused.
TEST(CompositeFormat, APlaceholderWidthIsBoundedSoAFormatCannotGrowWithoutEnd) {
    EXPECT_EQ(CompositeFormat::Format("{0,1000}", {7}).text->size(), 1000u);
    EXPECT_EQ(CompositeFormat::Format("{0,-1000}", {7}).text->size(), 1000u);
    // Each of these would pad to a million characters; a thousand of them made gigabytes of text.
    std::string repeated;
    for (int i = 0; i < 1000; ++i) {
        repeated += "{0,999999}";
    }
    for (const std::string& format : {std::string("{0,1001}"), std::string("{0,-999999}"), repeated}) {
        const auto result = CompositeFormat::Format(format, {7});
        // The repeated format is 10,000 characters long, so the messages show just a piece of it.
        EXPECT_FALSE(result.text) << format.substr(0, 20);
        EXPECT_NE(result.error.find("wider than 1000"), std::string::npos) << result.error.substr(0, 200);
    }
}

// Each index is listed once, in the order of its first use, so the second {1} adds nothing.
// Escaped braces give an empty list, while an unclosed brace gives no list at all.
TEST(CompositeFormat, ListsThePlaceholdersAFormatUses) {
    EXPECT_EQ(CompositeFormat::Placeholders("{1:D3} of {0} and {1}"), (std::vector<int>{1, 0}));
    EXPECT_EQ(CompositeFormat::Placeholders("{{none}}"), std::vector<int>{});
    EXPECT_FALSE(CompositeFormat::Placeholders("{0"));
}

} // namespace
