/*
 * Checks how the inventory lends and collects: what part of a reward is withheld while a loan is
 * open, how repayments lower that loan, and when an ordinary earning adds to it. Cases put a
 * wallet into the inventory, call its methods and compare balances, loans and paid totals. A
 * reward is split into a kept amount and a debt; earning the kept amount can raise the loan, and
 * paying the debt lowers it again. The wallet must be set before the reward is made, because the
 * split depends on the balance and the loan at that moment.
 */
#include "data/records/InventoryTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable failures for the split tables.
static void PrintTo(const Currency& c, std::ostream* out) {
    *out << "{" << static_cast<int>(c.type) << ", " << c.value << ", " << c.premiumValue << ", " << c.debt << ", "
         << c.pdebt << "}";
}

namespace data_test {
namespace {

// The wallet a case starts from; `premium` runs a plan, `bought` marks every currency as bought before.
struct Wallet {
    std::int32_t cash = 0;
    std::int32_t gold = 0;
    std::int32_t credits = 0;
    // A loan of zero counts as closed: nothing is withheld from rewards in that currency and
    // repayments to it are ignored.
    std::int32_t loanCash = 0;
    std::int32_t loanGold = 0;
    std::int32_t loanCredits = 0;
    bool premium = false;
    bool bought = false;
};

class LoanTest : public InventoryTest {
protected:
    // Overwrites balances, loans and purchase counters, so a case may call it again for a fresh
    // wallet. It does not touch the paid totals and never ends a plan: once a wallet with
    // `premium` has been used, later wallets in the same test still run under it.
    void Use(const Wallet& wallet) {
        PlayerInventoryData& inventory = Inventory();
        inventory.cash = wallet.cash;
        inventory.gold = wallet.gold;
        inventory.credits = wallet.credits;
        inventory.loanCash = wallet.loanCash;
        inventory.loanGold = wallet.loanGold;
        inventory.loanCredits = wallet.loanCredits;
        // A counter of 1 is enough to get the better share of a returning buyer; the size of the
        // purchase plays no part in these cases.
        inventory.purchasedCash = inventory.purchasedGold = inventory.purchasedCredits = wallet.bought ? 1 : 0;
        if (wallet.premium) {
            StartPlan();
        }
    }
};

struct SplitCase {
    const char* name;
    Wallet wallet;
    // The offered amounts before the split; its debts stay zero.
    Currency reward;
    // The expected result, in the order type, kept value, kept premium value, debt, premium debt.
    Currency created;
};

class RewardSplitTest : public LoanTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(RewardSplitTest, ARewardWithholdsADebtWhileALoanIsOpen) {
    const SplitCase& c = GetParam();
    Use(c.wallet);
    // Create receives no wallet, yet its result depends on the one just set, so Use has to come
    // first. Both routes to a split must agree, which is why the same expectation is repeated for
    // PrepareDebt.
    EXPECT_EQ(Currency::Create(c.reward.type, c.reward.value, c.reward.premiumValue), c.created);
    EXPECT_EQ(Inventory().PrepareDebt(c.reward), c.created);
    // Making a reward changes nothing in the wallet.
    EXPECT_EQ(Inventory().loanCash, c.wallet.loanCash);
    EXPECT_EQ(Inventory().cash, c.wallet.cash);
}

// The kept share comes from the balance, then from plan and purchases. With 120000 cash the share
// is 0.7, so 10000 splits into 7000 and 3000; a previous purchase lifts it to 0.8, giving 8000 and
// 2000. With 250000 and a loan of 500 the share is 0.5 and the debt 5000, but just 500 is taken
// off, so kept value and debt add up to 14500 instead of 10000.
INSTANTIATE_TEST_SUITE_P(
    PlayerInventoryData, RewardSplitTest,
    testing::Values(
        SplitCase{"NoLoan", {.cash = 120000}, {FundType::Cash, 8000}, {FundType::Cash, 8000}},
        SplitCase{"RaceReward",
                  {.cash = 120000, .loanCash = 40000},
                  {FundType::Cash, 10000},
                  {FundType::Cash, 7000, 0, 3000, 0}},
        SplitCase{"BelowTheCashMinimum",
                  {.cash = 45000, .loanCash = 40000},
                  {FundType::Cash, 10000},
                  {FundType::Cash, 10000}},
        // Only the open loan is withheld, but the reward's debt is the full one.
        SplitCase{"OnlyTheLoanIsWithheld",
                  {.cash = 250000, .loanCash = 500},
                  {FundType::Cash, 10000},
                  {FundType::Cash, 9500, 0, 5000, 0}},
        SplitCase{"Bought",
                  {.cash = 120000, .loanCash = 40000, .bought = true},
                  {FundType::Cash, 10000},
                  {FundType::Cash, 8000, 0, 2000, 0}},
        SplitCase{"Premium",
                  {.cash = 250000, .loanCash = 40000, .premium = true},
                  {FundType::Cash, 10000},
                  {FundType::Cash, 8000, 0, 2000, 0}},
        // Half of 1 rounds to 0 kept: the minimum of 1 keeps all of it.
        SplitCase{"GoldOfOne", {.gold = 1200, .loanGold = 1000}, {FundType::Gold, 1}, {FundType::Gold, 1}},
        SplitCase{"BelowTheGoldMinimum", {.gold = 99, .loanGold = 1000}, {FundType::Gold, 10}, {FundType::Gold, 10}},
        SplitCase{"PremiumAmountSplitOnItsOwn",
                  {.gold = 1200, .loanGold = 1000},
                  {FundType::Gold, 100, 130},
                  {FundType::Gold, 50, 65, 50, 65}},
        // 3 x 0.9 rounds to 3: nothing to withhold.
        SplitCase{"CreditsRoundToTheFullAmount",
                  {.credits = 10, .loanCredits = 10},
                  {FundType::Credits, 3},
                  {FundType::Credits, 3}},
        SplitCase{"Credits",
                  {.credits = 200, .loanCredits = 50},
                  {FundType::Credits, 100},
                  {FundType::Credits, 70, 0, 30, 0}},
        SplitCase{
            "BundleHasNoLoan", {.cash = 250000, .loanCash = 40000}, {FundType::Bundle, 10}, {FundType::Bundle, 10}},
        SplitCase{"FuelHasNoLoan", {.cash = 250000, .loanCash = 40000}, {FundType::Fuel, 2}, {FundType::Fuel, 2}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST_F(LoanTest, ClaimingARewardEarnsItsAmountThenRepaysItsDebt) {
    Use({.cash = 120000, .loanCash = 40000});
    // At 120000 the kept share is 0.7, so the reward carries a value of 7000 and a debt of 3000.
    const Currency reward = Currency::Create(FundType::Cash, 10000, 0);
    // Earn gets the kept value, not the full 10000. The withheld part never reaches the balance;
    // it goes to the loan through PayDebt.
    Inventory().Earn(FundType::Cash, reward.GetValue(), "career_go", false);
    EXPECT_EQ(Inventory().cash, 127000);
    // The earning itself adds the ceiled 7000 x 0.4.
    EXPECT_EQ(Inventory().loanCash, 42800);
    // Earning and repaying are separate steps, and the caller has to do both. The loan goes 40000,
    // 42800, 39800, a net drop of 200 although 3000 was paid.
    Inventory().PayDebt(reward);
    EXPECT_EQ(Inventory().loanCash, 39800);
    EXPECT_EQ(Inventory().payedCash, 3000);
}

TEST_F(LoanTest, ADebtLargerThanTheLoanClosesItAndCountsInFull) {
    Use({.cash = 250000, .loanCash = 500});
    // The split gives a debt of 5000 against a loan of 500. The loan stops at zero instead of
    // going negative, while the paid total still grows by the whole 5000.
    Inventory().PayDebt(Currency::Create(FundType::Cash, 10000, 0));
    EXPECT_EQ(Inventory().loanCash, 0);
    EXPECT_EQ(Inventory().payedCash, 5000);
    EXPECT_FALSE(Inventory().HasDebt());
}

TEST_F(LoanTest, RepaymentsNeedAnOpenLoanAndAPositiveAmount) {
    Use({.loanGold = 30, .loanCredits = 4});
    // There is no cash loan in this wallet, so the payment must not even reach the paid total.
    Inventory().PayCash(100);
    Inventory().PayGold(0);
    Inventory().PayGold(-5);
    EXPECT_EQ(Inventory().payedCash, 0);
    EXPECT_EQ(Inventory().payedGold, 0);
    // The two debts differ on purpose: the loan falls by the premium debt, 30 - 20 = 10. The plain
    // debt of 50 would have closed the loan and counted 50 as paid.
    Inventory().PayDebt(Currency(FundType::Gold, 100, 130, 50, 20));
    EXPECT_EQ(Inventory().loanGold, 10);
    EXPECT_EQ(Inventory().payedGold, 20);
    // A payment equal to the loan closes it exactly.
    Inventory().PayCredits(4);
    EXPECT_EQ(Inventory().loanCredits, 0);
    // One open loan is enough for HasDebt, here the 10 gold left; HasDebtFor looks at a single
    // currency, and fuel has no loan to report.
    EXPECT_TRUE(Inventory().HasDebt());
    EXPECT_TRUE(Inventory().HasDebtFor(FundType::Gold));
    EXPECT_FALSE(Inventory().HasDebtFor(FundType::Credits));
    EXPECT_FALSE(Inventory().HasDebtFor(FundType::Fuel));
}

TEST_F(LoanTest, TheCreditsSplitIsLogged) {
    Use({.credits = 200, .loanCredits = 50});
    // The capture has to exist before the split runs, or the line would be missed.
    testing_support::LogCapture log;
    std::int32_t payment = 100;
    std::int32_t debt = 0;
    // Both arguments are changed in place: `payment` goes in as the full amount and comes out as
    // the kept part, and `debt` receives the rest.
    Inventory().PrepareDebtCredits(payment, debt);
    EXPECT_EQ(payment, 70);
    EXPECT_EQ(debt, 30);
    EXPECT_TRUE(log.Contains("CREDITS => 100 %70 = 70 ( -30 )"));
}

struct AccrualCase {
    const char* name;
    FundType type;
    // The balance before the earning. The share is picked by balance plus earning, so a case can
    // start below a step and end above it.
    std::int32_t balance;
    std::int32_t earning;
    const char* location;
    // The loan expected afterwards; as each case starts without one, this is also the amount
    // added.
    std::int32_t loan;
};

class LoanAccrualTest : public LoanTest, public testing::WithParamInterface<AccrualCase> {};

// The share is taken by the balance after the earning and ceiled.
TEST_P(LoanAccrualTest, AnOrdinaryEarningOnAHighBalanceAddsToTheLoan) {
    const AccrualCase& c = GetParam();
    // Every currency gets the same balance, so a table row needs a single number and the type
    // alone decides which rules apply.
    Use({.cash = c.balance, .gold = c.balance, .credits = c.balance});
    Inventory().Earn(c.type, c.earning, c.location, false);
    // Summing the three loans also catches an earning that is booked to the wrong currency as well
    // as the right one.
    EXPECT_EQ(Inventory().loanCash + Inventory().loanGold + Inventory().loanCredits, c.loan);
}

// CashCeiled ends at 107001, where the share is 0.4: 7001 x 0.4 = 2800.4, ceiled to 2801. GoldHalf
// starts at 950 and reaches 1000 through the earning itself, so half of 50 is lent. Credits never
// lend here, and the rows from ShopScreen down pair high balances with location tags that must
// keep the loan at zero.
INSTANTIATE_TEST_SUITE_P(
    PlayerInventoryData, LoanAccrualTest,
    testing::Values(AccrualCase{"CashRace", FundType::Cash, 120000, 7000, "career_go", 2800},
                    AccrualCase{"CashCeiled", FundType::Cash, 100000, 7001, "event_complete", 2801},
                    AccrualCase{"CashLowestShare", FundType::Cash, 29000, 1001, "vs_game_over", 151},
                    AccrualCase{"CashBelowAnyShare", FundType::Cash, 20000, 5000, "vs_game_over", 0},
                    AccrualCase{"CashHighestShare", FundType::Cash, 500000, 1000, "daily_reward", 800},
                    // In single precision 100 x 0.3 is a little above 30, so the ceiling is 31.
                    AccrualCase{"CashWithoutTagInSinglePrecision", FundType::Cash, 60000, 100, "", 31},
                    AccrualCase{"GoldHalf", FundType::Gold, 950, 50, "bonus_game_over", 25},
                    AccrualCase{"GoldLowestShare", FundType::Gold, 280, 21, "bonus_game_over", 7},
                    AccrualCase{"GoldBelowAnyShare", FundType::Gold, 250, 40, "bonus_game_over", 0},
                    AccrualCase{"CreditsNever", FundType::Credits, 900000, 1000, "daily_reward", 0},
                    AccrualCase{"ShopScreen", FundType::Cash, 900000, 1000, "shop_screen", 0},
                    AccrualCase{"ShopBundle", FundType::Gold, 9000, 1000, "shop_bundle", 0},
                    AccrualCase{"PurchaseOffer", FundType::Cash, 900000, 1000, "purchase_offer", 0},
                    AccrualCase{"BundleOffer", FundType::Cash, 900000, 1000, "bundle_offer", 0},
                    AccrualCase{"TutorialGameOver", FundType::Cash, 900000, 1000, "tutorial_game_over", 0},
                    AccrualCase{"FirstDefault", FundType::Gold, 9000, 1000, "first_default", 0},
                    AccrualCase{"FixManual", FundType::Cash, 900000, 1000, "fix_manual", 0},
                    AccrualCase{"FixInvCar", FundType::Gold, 9000, 1000, "fix_inv_car", 0}),
    [](const testing::TestParamInfo<AccrualCase>& info) { return std::string(info.param.name); });

struct KeptShareCase {
    const char* name;
    FundType type;
    std::int32_t balance;
    // The three shares for the same balance: with a plan, after a purchase, and with neither.
    float premium;
    float bought;
    float notBought;
};

class KeptShareTest : public LoanTest, public testing::WithParamInterface<KeptShareCase> {};

TEST_P(KeptShareTest, TheKeptShareFallsWithTheBalance) {
    const KeptShareCase& c = GetParam();
    Use({.cash = c.balance, .gold = c.balance, .credits = c.balance});
    // The shares are compared as exact floats, so the table must use float literals such as 0.7f;
    // the double 0.7 is a different number.
    EXPECT_EQ(Inventory().GetDebtPercent(c.type), c.notBought);
    Use({.cash = c.balance, .gold = c.balance, .credits = c.balance, .bought = true});
    EXPECT_EQ(Inventory().GetDebtPercent(c.type), c.bought);
    // The plan comes last because Use cannot end it again. This wallet also sets the purchase
    // counters back to zero, so the share seen is that of the plan alone.
    Use({.cash = c.balance, .gold = c.balance, .credits = c.balance, .premium = true});
    EXPECT_EQ(Inventory().GetDebtPercent(c.type), c.premium);
}

INSTANTIATE_TEST_SUITE_P(PlayerInventoryData, KeptShareTest,
                         testing::Values(KeptShareCase{"Cash200000", FundType::Cash, 200000, 0.8f, 0.6f, 0.5f},
                                         KeptShareCase{"Cash199999", FundType::Cash, 199999, 0.9f, 0.7f, 0.6f},
                                         KeptShareCase{"Cash150000", FundType::Cash, 150000, 0.9f, 0.7f, 0.6f},
                                         KeptShareCase{"Cash90000", FundType::Cash, 90000, 0.95f, 0.8f, 0.7f},
                                         KeptShareCase{"Cash70000", FundType::Cash, 70000, 0.95f, 0.9f, 0.8f},
                                         KeptShareCase{"Cash60001", FundType::Cash, 60001, 0.95f, 0.9f, 0.8f},
                                         KeptShareCase{"Cash60000", FundType::Cash, 60000, 0.95f, 0.9f, 0.9f},
                                         KeptShareCase{"Cash55000", FundType::Cash, 55000, 0.95f, 0.9f, 0.9f},
                                         KeptShareCase{"Gold1000", FundType::Gold, 1000, 0.8f, 0.6f, 0.5f},
                                         KeptShareCase{"Gold999", FundType::Gold, 999, 0.9f, 0.7f, 0.6f},
                                         KeptShareCase{"Gold250", FundType::Gold, 250, 0.95f, 0.8f, 0.7f},
                                         KeptShareCase{"Gold249", FundType::Gold, 249, 0.95f, 0.9f, 0.9f},
                                         KeptShareCase{"Credits101", FundType::Credits, 101, 0.9f, 0.8f, 0.7f},
                                         KeptShareCase{"Credits100", FundType::Credits, 100, 0.9f, 0.9f, 0.8f},
                                         KeptShareCase{"Credits51", FundType::Credits, 51, 0.9f, 0.9f, 0.8f},
                                         KeptShareCase{"Credits50", FundType::Credits, 50, 0.9f, 0.9f, 0.9f},
                                         KeptShareCase{"Bundle", FundType::Bundle, 900000, 0.0f, 0.0f, 0.0f}),
                         [](const testing::TestParamInfo<KeptShareCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // and they must be unique within the suite.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace data_test
