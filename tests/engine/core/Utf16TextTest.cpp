#include "engine/core/Utf16Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utf16Text;

struct CutRow {
    const char* name;
    std::string text;
    std::size_t units;
    std::size_t length;
    std::string prefix;
};

TEST(Utf16TextTest, LengthsAndCutsCountUtf16UnitsAndNeverSplitACharacter) {
    const std::string euro = "\xE2\x82\xAC";    // one unit, three bytes
    const std::string car = "\xF0\x9F\x9A\x97"; // two units, four bytes
    const CutRow rows[] = {
        {"plain", "abcdef", 4, 6, "abcd"},
        {"a three-byte character is one unit", "a" + euro + "b", 2, 3, "a" + euro},
        {"a character beyond the plane is two units", "a" + car, 2, 3, "a"},
        {"it fits whole at three", "a" + car, 3, 3, "a" + car},
        {"a stray byte is a unit of its own",
         std::string("a\xFF"
                     "b"),
         2, 3, std::string("a\xFF")},
        {"a cut-off sequence counts byte by byte", std::string("a\xE2\x82"), 2, 3, std::string("a\xE2")},
        {"nothing", "", 5, 0, ""},
    };
    for (const CutRow& row : rows) {
        EXPECT_EQ(Utf16Text::Length(row.text), row.length) << row.name;
        EXPECT_EQ(Utf16Text::Prefix(row.text, row.units), row.prefix) << row.name;
    }
}

TEST(Utf16TextTest, EachUnitHasItsGeneralCategory) {
    EXPECT_EQ(Utf16Text::UnitCategories("Ab1 _-"), (std::vector<std::string>{"Lu", "Ll", "Nd", "Zs", "Pc", "Pd"}));
    EXPECT_EQ(Utf16Text::UnitCategories("e\xCC\x81"), (std::vector<std::string>{"Ll", "Mn"})) << "a combining accent";
    EXPECT_EQ(Utf16Text::UnitCategories("\xF0\x9D\x90\x80"), (std::vector<std::string>{"Cs", "Cs"}))
        << "a letter beyond the plane";
    EXPECT_EQ(Utf16Text::UnitCategories(".^\xE2\x84\xA2"), (std::vector<std::string>{"Po", "Sk", "So"}));
    EXPECT_EQ(Utf16Text::UnitCategories("\xFF"), (std::vector<std::string>{"So"})) << "U+FFFD";
    EXPECT_TRUE(Utf16Text::UnitCategories("").empty());
}

TEST(Utf16TextTest, TrimmingTakesUnicodeWhiteSpaceFromBothEnds) {
    EXPECT_EQ(Utf16Text::TrimWhiteSpace("  Mira Lo \t\n"), "Mira Lo");
    EXPECT_EQ(Utf16Text::TrimWhiteSpace("\xE3\x80\x80Mira\xC2\xA0"), "Mira") << "ideographic and no-break spaces";
    EXPECT_EQ(Utf16Text::TrimWhiteSpace(" \t "), "");
    EXPECT_EQ(Utf16Text::TrimWhiteSpace("Mira"), "Mira");
}

} // namespace
