/*
 * Checks that a pushed rival name is freed of bracketed markup and control characters and cut to
 * 15 characters.
 */
#include "modes/versus/PushedRivalName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Module::Core::PushedRivalName;

namespace {

TEST(PushedRivalNameTest, APushedNameLosesItsMarkupAndControlsAndIsCutToANamesLength) {
    struct Row {
        std::string pushed;
        std::string shown;
    };
    // Markup split by a newline or nested in other markup must go too. The umlaut row shows that
    // characters are counted, not bytes.
    const std::vector<Row> rows{
        {"Speedy", "Speedy"},
        {"[ff0000]Red[-] [b]Bold[/b]", "Red Bold"},
        {"Tab\tNew\nLine\x7f", "TabNewLine"},
        {"[ff00\n00]Split", "Split"},
        {"[[ff0000]ff0000]Nested", "Nested"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNO"},
        {"ÄÖÜäöüßÇçÉéÈèÊêË", "ÄÖÜäöüßÇçÉéÈèÊê"},
        {"", ""},
        {"[b][/b]\n", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PushedRivalName::Clean(row.pushed), row.shown) << row.pushed;
    }
}

} // namespace
