/*
 * Checks how a Currency stores its plain and premium amounts with their debts, which of the two it
 * reports, and how it is written as text. The amount rules run from a table, where one choice
 * decides the value, the debt and the premium flag together. The text test installs a fake
 * localization for a limited scope, then repeats the call without it to check the fallback name.
 */
#include "data/records/Currency.h"
#include "data/services/LocalizationServices.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Only the debts are limited to zero or more; negative amounts are stored unchanged.
TEST(Currency, TheConstructorStoresAmountsAsGivenAndNoNegativeDebt) {
    const Currency owing(FundType::Gold, -5, -7, -3, -4);
    EXPECT_EQ(owing.value, -5);
    EXPECT_EQ(owing.premiumValue, -7);
    EXPECT_EQ(owing.debt, 0);
    EXPECT_EQ(owing.pdebt, 0);
    const Currency split(FundType::Cash, 7000, 0, 3000, 20);
    EXPECT_EQ(split.debt, 3000);
    EXPECT_EQ(split.pdebt, 20);
}

struct AmountCase {
    const char* name;
    std::int32_t value;
    std::int32_t premiumValue;
    std::int32_t effective;
    bool premium;
    bool valid;
    std::int32_t premiumPercent;
};

class CurrencyAmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(CurrencyAmountTest, ThePremiumAmountCountsWhenSet) {
    const AmountCase& c = GetParam();
    // The debts 11 and 22 differ so that GetDebt shows which side was picked.
    const Currency amount(FundType::Cash, c.value, c.premiumValue, 11, 22);
    EXPECT_EQ(amount.GetValue(), c.effective);
    EXPECT_EQ(amount.GetDebt(), c.premium ? 22 : 11);
    EXPECT_EQ(amount.IsPremium(), c.premium);
    EXPECT_EQ(amount.IsValid(), c.valid);
    EXPECT_EQ(amount.GetPremiumPercent(), c.premiumPercent);
}

// A premium amount counts when it is above zero, even if it is lower than the plain one: 900 wins
// over 1000, but -10 leaves 40 in use. The percentage is the gain over the plain amount, (1250 -
// 1000) / 1000 = 25 %, and is 0 when there is no gain or no plain amount to divide by.
INSTANTIATE_TEST_SUITE_P(Currency, CurrencyAmountTest,
                         testing::Values(AmountCase{"PlainOnly", 250, 0, 250, false, true, 0},
                                         AmountCase{"QuarterMore", 1000, 1250, 1250, true, true, 25},
                                         AmountCase{"PremiumEqual", 1000, 1000, 1000, true, true, 0},
                                         AmountCase{"PremiumLess", 1000, 900, 900, true, true, 0},
                                         // 12.5 % and 37.5 % round half to even.
                                         AmountCase{"HalfRoundsDown", 1000, 1125, 1125, true, true, 12},
                                         AmountCase{"HalfRoundsUp", 1000, 1375, 1375, true, true, 38},
                                         AmountCase{"NoPlainAmount", 0, 500, 500, true, true, 0},
                                         AmountCase{"Nothing", 0, 0, 0, false, false, 0},
                                         AmountCase{"NegativePremium", 40, -10, 40, false, true, 0}),
                         [](const testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.name); });

// Names of the kinds as the localization tables would give them.
class FakeLocalization : public LocalizationServices {
public:
    // A key that is not in the table throws, so a test asking for an unexpected name fails.
    std::string Localize(const std::string& key) override { return words.at(key); }

    // The words differ from their keys, even Gold, so localized text cannot be mistaken for the
    // fallback.
    std::map<std::string, std::string> words = {{"Cash", "Bargeld"}, {"Gold", "Gold!"}, {"Credits", "Kredite"}};
};

TEST(Currency, ToStringNamesTheKindInThePlayersLanguage) {
    {
        FakeLocalization localization;
        const testing_support::ScopedService<LocalizationServices> installedLocalization(localization);
        EXPECT_EQ(Currency(FundType::Gold, 500).ToString(), "500 Gold!");
        EXPECT_EQ(Currency(FundType::Credits, 3, 4).ToString(), "4 Kredite");
        EXPECT_EQ(Currency(FundType::Cash, 8000).ToString(), "8000 Bargeld");
        // Fuel and Bundle are named with the word for Cash.
        EXPECT_EQ(Currency(FundType::Fuel, 2).ToString(), "2 Bargeld");
        EXPECT_EQ(Currency(FundType::Bundle, 1).ToString(), "1 Bargeld");
    }
    // The fake's scope has ended, so the kind's plain name is used.
    EXPECT_EQ(Currency(FundType::Gold, 5).ToString(), "5 Gold");
}

} // namespace
