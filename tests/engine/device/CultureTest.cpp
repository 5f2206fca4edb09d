#include "engine/device/Culture.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Culture;

namespace {

// Dates below are shown in a fixed zone, whatever the machine's.
class CultureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Culture::SetTimeZone("Europe/Istanbul")); }
    void TearDown() override { Culture::SetTimeZone(std::nullopt); }
};

TEST_F(CultureTest, WholeNumbersFollowTheCulturesSeparators) {
    EXPECT_EQ(Culture("en-US").FormatInteger(1234567, 1, true), "1,234,567");
    EXPECT_EQ(Culture("de_DE.UTF-8").FormatInteger(1234567, 1, true), "1.234.567");
    EXPECT_EQ(Culture("en-US").FormatInteger(1234567), "1234567");
    EXPECT_EQ(Culture("en-US").FormatInteger(7, 3), "007");
    EXPECT_EQ(Culture("en-US").FormatInteger(-5, 2), "-05");
}

TEST_F(CultureTest, DecimalsRoundHalvesAwayFromZeroWithTheCulturesMark) {
    EXPECT_EQ(Culture("en-US").FormatDecimal("2.25", 1, false), "2.3");
    EXPECT_EQ(Culture("en-US").FormatDecimal("-2.25", 1, false), "-2.3");
    EXPECT_EQ(Culture("de-DE").FormatDecimal("2.5", 2, false), "2,50");
    EXPECT_EQ(Culture("de-DE").FormatDecimal("1234.5", 1, true), "1.234,5");
    EXPECT_EQ(Culture("en-US").FormatDecimal("0.1", -1, false), "0.1");
    EXPECT_FALSE(Culture("en-US").FormatDecimal("not a number", 1, false));
}

TEST_F(CultureTest, ShortDatesInTheCulturesOrderAndTheCurrentZone) {
    // 2026-12-26 22:30 UTC is already the 27th in Istanbul (UTC+3).
    constexpr std::int64_t time = 1798324200;
    EXPECT_EQ(Culture("en-US").FormatShortDate(time), "12/27/2026");
    EXPECT_EQ(Culture("de-DE").FormatShortDate(time), "27.12.2026");
    EXPECT_EQ(Culture("tr-TR").FormatShortDate(time), "27.12.2026");
    ASSERT_TRUE(Culture::SetTimeZone("UTC"));
    EXPECT_EQ(Culture("en-US").FormatShortDate(time), "12/26/2026");
}

TEST_F(CultureTest, DateAndTimeToTheSecond) {
    constexpr std::int64_t time = 1798324200;
    const std::string english = Culture("en-US").FormatDateTime(time).value_or("");
    EXPECT_NE(english.find("12/27/2026"), std::string::npos) << english;
    EXPECT_NE(english.find("1:30:00"), std::string::npos) << english;
    EXPECT_EQ(Culture("de-DE").FormatDateTime(time), "27.12.2026, 01:30:00");
}

TEST_F(CultureTest, AnUnknownTimeZoneIsRefused) {
    EXPECT_FALSE(Culture::SetTimeZone("Mars/Olympus"));
}

TEST_F(CultureTest, LetterCaseFollowsTheCulture) {
    EXPECT_EQ(Culture("tr-TR").ToLower("IŞIK"), "ışık");
    EXPECT_EQ(Culture("en-US").ToLower("IŞIK"), "işik");
    EXPECT_EQ(Culture("de-DE").ToUpper("straße"), "STRASSE");
}

TEST_F(CultureTest, CLocaleAndNamesStandForEnglish) {
    EXPECT_EQ(Culture("C").Name(), "en_US");
    EXPECT_EQ(Culture("").Name(), "en_US");
    EXPECT_EQ(Culture("pt_BR.UTF-8@x").Name(), "pt_BR");
}

TEST_F(CultureTest, WordCharactersAreLettersDigitsMarksAndUnderscore) {
    for (char32_t c : {U'a', U'Z', U'7', U'_', U'ç', U'ğ', U'ı', U'\u0301'}) {
        EXPECT_TRUE(Culture::IsWordCharacter(c)) << static_cast<int>(c);
    }
    for (char32_t c : {U' ', U'-', U'.', U'«', U'!'}) {
        EXPECT_FALSE(Culture::IsWordCharacter(c)) << static_cast<int>(c);
    }
}

TEST_F(CultureTest, CurrencyAmountsInTheLocalesOwnCurrency) {
    EXPECT_EQ(Culture("en-US").FormatCurrency(40000, 0), "$40,000");
    EXPECT_EQ(Culture("de-DE").FormatCurrency(1250, 2), "1.250,00\u00a0\u20ac");
    EXPECT_EQ(Culture("en").FormatCurrency(5, 0), std::nullopt);
}

TEST_F(CultureTest, TextsCompareAsTheCultureSortsWords) {
    struct Case {
        const char* culture;
        const char* first;
        const char* second;
    };
    // Accents sort with their base letter, a lower case letter before its capital, and Turkish puts "ç" after "c".
    const Case cases[] = {{"en-US", "Österreich", "Polen"}, {"de-DE", "Ägypten", "Albanien"},
                          {"en-US", "apple", "Banana"},     {"en-US", "zeta", "Zeta"},
                          {"tr-TR", "Cezayir", "Çin"},      {"tr-TR", "Çin", "Dominik"}};
    for (const Case& c : cases) {
        const Culture culture(c.culture);
        EXPECT_LT(culture.Compare(c.first, c.second), 0) << c.culture << ": " << c.first << " < " << c.second;
        EXPECT_GT(culture.Compare(c.second, c.first), 0) << c.culture << ": " << c.second << " > " << c.first;
    }
    EXPECT_EQ(Culture("en-US").Compare("Peru", "Peru"), 0);
}

} // namespace
