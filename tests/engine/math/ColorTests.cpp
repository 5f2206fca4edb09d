/*
 * Checks the float Color against its hex text form and the byte-per-channel Color32. Text goes
 * through FromHex and is compared as Color32, so the expected channels are whole numbers; ToHex is
 * then checked in the other direction. Arithmetic works on the float channels, alpha included.
 */
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::Color32;

TEST(Color, FromHexReadsSixOrEightDigitsWithOrWithoutHash) {
    // Digits may be in either case, and six digits leave alpha at 255.
    const std::vector<std::pair<std::string, Color32>> cases = {
        {"#FF8000", {255, 128, 0, 255}}, {"ff8000", {255, 128, 0, 255}},   {"#0a0B0c80", {10, 11, 12, 128}},
        {"00000000", {0, 0, 0, 0}},      {"FFFFFF", {255, 255, 255, 255}},
    };
    for (const auto& [text, expected] : cases) {
        auto color = Color::FromHex(text);
        ASSERT_TRUE(color.has_value()) << text;
        EXPECT_EQ(Color32(*color), expected) << text;
    }
    EXPECT_EQ(*Color::FromHex("#FF0000"), Color::Red());
}

TEST(Color, FromHexRejectsMalformedText) {
    for (const char* text :
         {"", "#", "FF80", "FF80001", "FF0000FF0", "GG0000", "#FF 000", "##FF0000", "0xFF0000", "FF0000\n", "-F0000"}) {
        EXPECT_FALSE(Color::FromHex(text).has_value()) << text;
    }
}

TEST(Color, ToHexClampsRoundsAndRoundTrips) {
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "FF8000FF"); // 127.5 rounds to the even 128
    // Out-of-range channels clamp to FF and 00; 0.25 * 255 is 63.75, which rounds to 64, hex 40.
    EXPECT_EQ(Color(2, -1, 0, 0.25f).ToHex(), "FF000040");
    EXPECT_EQ(Color::Clear().ToHex(), "00000000");
    Color original = *Color::FromHex("12AB9F7E");
    EXPECT_EQ(original.ToHex(), "12AB9F7E");
}

TEST(Color, ArithmeticAndClampedLerp) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray());
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::Gray(), 2.0f), Color::White());
    // Sums take in alpha and do not clamp, so two opaque colours give alpha 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 0), Color(0.5f, 0.25f, 1, 0));
    EXPECT_EQ(2.0f * Color::Gray(), Color(1, 1, 1, 2));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Color().a, 1.0f);
}
