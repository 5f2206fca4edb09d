/*
 * Checks the markup parser from two sides: which characters remain visible, and which style each
 * of them carries. Parse yields the characters with one style per character, so an index into
 * styles counts visible characters and skips the tags. The last test covers decoding of malformed
 * UTF-8.
 */
#include "engine/ui/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct MarkupCase {
    const char* name;
    const char* source;
    bool markup;
    const char* shown;
};

class TextMarkupShown : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(TextMarkupShown, LeavesTheTextAPlayerSees) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(EncodeUtf8(MarkedText::Parse(c.source, c.markup).characters), c.shown);
}

// The last argument builds the test names from the name field, so those must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMarkupShown,
    ::testing::Values(MarkupCase{"Colour", "[ff0000]red[-] plain", true, "red plain"},
                      MarkupCase{"NestedColours", "[ff0000]a[00ff00]b[-]c[-]d", true, "abcd"},
                      MarkupCase{"UnclosedTag", "[b]bold to the end", true, "bold to the end"},
                      MarkupCase{"UnknownTagIsText", "[hello] world", true, "[hello] world"},
                      MarkupCase{"BadHexIsText", "[ff00zz]x", true, "[ff00zz]x"},
                      MarkupCase{"UnmatchedBracket", "a [b c", true, "a [b c"},
                      MarkupCase{"ExtraPopIgnored", "[-]x", true, "x"},
                      MarkupCase{"Styles", "[b]b[/b][i]i[/i][u]u[/u][s]s[/s][sup]p[/sup][sub]q[/sub][c]c[/c]", true,
                                 "biuspqc"},
                      MarkupCase{"Link", "see [url=https://example.org/help]help[/url]", true, "see help"},
                      MarkupCase{"LiteralKeepsTags", "[ff0000]", false, "[ff0000]"},
                      MarkupCase{"LiteralKeepsLinks", "[url=x]y[/url]", false, "[url=x]y[/url]"},
                      MarkupCase{"Utf8", "Straße [b]Çay[/b]", true, "Straße Çay"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextMarkup, NestedColoursReturnToTheOuterOne) {
    const MarkedText text = MarkedText::Parse("[ff0000]a[00ff00]b[-]c[-]d", true);
    ASSERT_EQ(text.styles.size(), 4u);
    EXPECT_EQ(text.styles[0].color, Color::Red());
    EXPECT_EQ(text.styles[1].color, Color::Green());
    // Closing the inner colour brings back the outer red for c; the second close leaves d with no
    // colour of its own.
    EXPECT_EQ(text.styles[2].color, Color::Red());
    EXPECT_FALSE(text.styles[3].hasColor);
}

TEST(TextMarkup, StylesSurviveAColourChange) {
    const MarkedText text = MarkedText::Parse("[b][ff0000]a[-]b[/b]c", true);
    EXPECT_TRUE(text.styles[0].bold);
    // [-] takes back the colour only, so b stays bold until [/b].
    EXPECT_TRUE(text.styles[1].bold);
    EXPECT_FALSE(text.styles[2].bold);
}

TEST(TextMarkup, LinksAreNumberedInOrder) {
    const MarkedText text = MarkedText::Parse("[url=one]1[/url] [url=two]2[/url]", true);
    ASSERT_EQ(text.links, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(text.styles[0].link, 0);
    // Index 1 is the space between the links, and -1 marks a character outside any link.
    EXPECT_EQ(text.styles[1].link, -1);
    EXPECT_EQ(text.styles[2].link, 1);
}

TEST(TextMarkup, BrokenUtf8ReadsAsReplacementCharacters) {
    // The literal is split because the hex escape would otherwise take in the b. The final byte
    // opens a two-byte sequence that never finishes, so it is replaced as well.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b\xc3"),
              (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong forms are refused";
}

} // namespace
