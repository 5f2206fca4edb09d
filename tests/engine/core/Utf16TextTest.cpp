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

} // namespace
