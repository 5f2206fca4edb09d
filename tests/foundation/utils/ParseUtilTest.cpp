/*
 * Checks that ParseUtil turns version texts and floats into integers by dropping the separators
 * and filling up with zeros on the right to four digits, with 5000 as the result for unusable
 * input.
 */
#include "foundation/utils/ParseUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using OstrelLib::Utils::ParseUtil;

namespace {

TEST(ParseUtil, VersionTextsBecomeComparableIntegers) {
    // "1.42" and "1.4.2" both reduce to 142 and so to 1420, while five digits stay as they are.
    // Outer blanks and one plus sign are accepted; zero, negative, overflowing and malformed texts
    // give 5000.
    const std::vector<std::pair<std::string, int>> cases = {
        {"1.42", 1420},   {"1.4.2", 1420}, {"1.42.5", 1425},      {"1,05", 1050}, {"2", 2000},   {"10", 1000},
        {"12345", 12345}, {"1000", 1000},  {" 1.42 ", 1420},      {"+1.5", 1500}, {"abc", 5000}, {"", 5000},
        {"1.4a", 5000},   {"1 .4", 5000},  {"99999999999", 5000}, {"0", 5000},    {"0.0", 5000}, {"-1.2", 5000},
        {"-", 5000},      {"+-1", 5000},   {"1.2.3", 1230},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseUtil::ParseInt(text), expected) << '"' << text << '"';
    }
}

TEST(ParseUtil, FloatVersionsGoThroughTheirText) {
    const std::vector<std::pair<float, int>> cases = {
        {1.42f, 1420}, {2.0f, 2000}, {1.05f, 1050}, {0.0f, 5000}, {-1.5f, 5000}, {1e20f, 5000},
    };
    for (auto [version, expected] : cases) {
        EXPECT_EQ(ParseUtil::ParseInt(version), expected) << version;
    }
}

} // namespace
