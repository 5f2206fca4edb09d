/*
 * Runs one inventory through earning, spending, queries, reset and start-up, and checks that
 * balances and the two ledgers move together. Ledger entries are filed by kind of money and then
 * by tag, with earnings and spends kept apart. The fixture puts round balances in place before a
 * test body runs, so an expected value is 1000 plus or minus what the test did. Fuel and bundles
 * go through the same calls but leave no ledger entry, and listeners hear of a change when a flag
 * of the call asks for it.
 */
#include "data/records/IPurchasable.h"
#include "data/records/InventoryTest.h"
#include "data/records/PlayerLogData.h"
#include "data/records/PlayerMetricData.h"
#include "data/settings/DefaultSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace data_test {
namespace {

// Hands its price over unchanged, sign included, so a negative price reaches the inventory's own
// handling of magnitudes.
class PricedItem : public IPurchasable {
public:
    PricedItem(FundType currency, std::int32_t price) : currency(currency), price(price) {}
    std::int32_t ID() const override { return 7; }
    FundType Currency() const override { return currency; }
    std::int32_t Price() const override { return price; }

private:
    FundType currency;
    std::int32_t price;
};

// The ledger entry of a kind under a tag; none when there is no entry.
std::optional<std::int32_t> Booked(const PlayerInventoryData::Ledger& ledger, FundType type, const std::string& tag) {
    // The kind has to be looked up first, and a kind without bookings gives null, so the tag is
    // searched only behind that check. Returning an optional keeps a missing entry apart from one
    // that holds 0.
    const auto* tags = ledger.Find(type);
    const std::int32_t* entry = tags != nullptr ? tags->Find(tag) : nullptr;
    return entry != nullptr ? std::optional(*entry) : std::nullopt;
}

class WalletTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // Written straight to the fields, after the base set-up, so the ledgers stay empty and a
        // later size check counts just the test's own bookings.
        Inventory().cash = Inventory().gold = Inventory().credits = 1000;
    }
};

// One earn or spend, starting from 1000 of each kind of money. The field balance is what
// GetCurrency must report afterwards, and booked is ignored when tag is null.
struct BookingCase {
    const char* name;
    bool earn;
    FundType type;
    std::int32_t amount;
    const char* location;
    std::int32_t balance;
    // Where the amount is booked; none when nothing is.
    const char* tag;
    std::int32_t booked;
};

class BookingTest : public WalletTest, public testing::WithParamInterface<BookingCase> {};

TEST_P(BookingTest, EveryChangeOfABalanceIsBookedUnderItsTag) {
    const BookingCase& c = GetParam();
    PlayerInventoryData& inventory = Inventory();
    // Read before the call, because a fuel spend changes the tank itself.
    const std::int32_t fuelBefore = inventory.Fuel();
    if (c.earn) {
        inventory.Earn(c.type, c.amount, c.location, false);
    } else {
        inventory.SpendCurrency(PricedItem(c.type, c.amount), c.location, false, false);
    }
    EXPECT_EQ(inventory.GetCurrency(c.type), c.balance);
    // Fuel moves on a fuel spend alone: spending 2 takes 6 to 4, while earning 1 through Earn
    // leaves the tank at 6.
    EXPECT_EQ(inventory.Fuel(), c.type == FundType::Fuel && !c.earn ? fuelBefore - c.amount : fuelBefore);
    const PlayerInventoryData::Ledger& ledger = c.earn ? inventory.earned : inventory.spent;
    if (c.tag == nullptr) {
        // The whole ledger must be empty, so a change that books nothing may not even leave an
        // empty group for its kind.
        EXPECT_TRUE(ledger.empty());
    } else {
        EXPECT_EQ(Booked(ledger, c.type, c.tag), c.booked);
        // Counts kinds, not tags: nothing may have been booked under a second kind by the same
        // call.
        EXPECT_EQ(ledger.size(), 1u);
    }
}

// An empty location is booked as "unknown". Spends are not refused for lack of money: 40000 gold
// out of 1000 leaves -39000. The row names become test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    PlayerInventoryData, BookingTest,
    testing::Values(
        BookingCase{"EarnGoldWithoutTag", true, FundType::Gold, 50, "", 1050, "unknown", 50},
        BookingCase{"EarnCash", true, FundType::Cash, 250, "daily_reward", 1250, "daily_reward", 250},
        BookingCase{"EarnNothing", true, FundType::Cash, 0, "daily_reward", 1000, nullptr, 0},
        BookingCase{"EarnNegative", true, FundType::Credits, -5, "daily_reward", 1000, nullptr, 0},
        BookingCase{"EarnBundle", true, FundType::Bundle, 10, "shop_bundle", 0, nullptr, 0},
        BookingCase{"EarnFuel", true, FundType::Fuel, 1, "fuel_refill", 6, nullptr, 0},
        // A negative price is spent by its magnitude.
        BookingCase{"SpendNegativeCash", false, FundType::Cash, -300, "car_repair_start", 700, "car_repair_start", 300},
        BookingCase{"SpendGoldWithoutTag", false, FundType::Gold, 20, "", 980, "unknown", 20},
        BookingCase{"SpendNothing", false, FundType::Credits, 0, "bonus_game_over", 1000, nullptr, 0},
        // Beyond 16 bits: the spend neither wraps nor is cut.
        BookingCase{"SpendLargeGold", false, FundType::Gold, 40000, "car_purchase", -39000, "car_purchase", 40000},
        BookingCase{"SpendLargeCredits", false, FundType::Credits, -70000, "buy_avatar", -69000, "buy_avatar", 70000},
        BookingCase{"SpendFuel", false, FundType::Fuel, 2, "fuel_refill", 4, nullptr, 0},
        BookingCase{"SpendBundle", false, FundType::Bundle, 5, "shop_bundle", 0, nullptr, 0}),
    [](const testing::TestParamInfo<BookingCase>& info) { return std::string(info.param.name); });

TEST_F(WalletTest, EarningsUnderOneTagAddUpInOneEntry) {
    Inventory().Earn(FundType::Cash, 100, "daily_reward", false);
    // The second number of the Currency, 250, is what counts: 1000 + 100 + 250 = 1350, and the 400
    // shows up neither in the balance nor in the ledger.
    Inventory().Earn(Currency(FundType::Cash, 250, 400), "daily_reward", false);
    EXPECT_EQ(Inventory().cash, 1350);
    EXPECT_EQ(Booked(Inventory().earned, FundType::Cash, "daily_reward"), 350);
    EXPECT_EQ(Inventory().earned.Find(FundType::Cash)->size(), 1u);
}

TEST_F(WalletTest, BalancesAndLedgerEntriesStopAtTheLargest32BitValue) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    // Ten below the limit, so the next earning would overflow a plain 32-bit sum. The ledger entry
    // reaches the limit with that first earning and must stay there when 5 more arrive.
    Inventory().cash = largest - 10;
    Inventory().Earn(FundType::Cash, largest, "shop_screen", false);
    Inventory().Earn(FundType::Cash, 5, "shop_screen", false);
    EXPECT_EQ(Inventory().cash, largest);
    EXPECT_EQ(Booked(Inventory().earned, FundType::Cash, "shop_screen"), largest);
    // The magnitude of the smallest value is 2147483648, one more than 32 bits can hold, so it is
    // booked as 2147483647.
    Inventory().SpendGold(std::numeric_limits<std::int32_t>::min(), "car_purchase", false, false);
    EXPECT_EQ(Booked(Inventory().spent, FundType::Gold, "car_purchase"), largest);
}

// The last flag decides: gold passes true, false and stays silent, while credits pass false, true
// and are reported.
TEST_F(WalletTest, SpendsTellListenersOnlyWhenAsked) {
    Inventory().SpendCash(10, "car_upgrade", true, true);
    Inventory().SpendGold(10, "car_upgrade", true, false);
    Inventory().SpendCurrency(PricedItem(FundType::Credits, 3), "buy_avatar", false, true);
    EXPECT_EQ(fundEvents, (std::vector<FundType>{FundType::Cash, FundType::Credits}));
}

TEST_F(WalletTest, EarningsTellListenersTheBalanceBeforeAndWhereTheyCameFrom) {
    std::vector<std::tuple<FundType, std::int32_t, engine::Vector3, float>> earned;
    // The listener writes to a local vector by reference, so it has to be removed before the test
    // returns. Removal comes ahead of the ASSERT, which would leave the function early on a
    // failure.
    PlayerDB::OnEarnCurrency.Add(this, [&](FundType type, std::int32_t before, engine::Vector3 from, float delay) {
        earned.emplace_back(type, before, from, delay);
    });
    Inventory().Earn(FundType::Gold, 5, "daily_reward", true, {1.0f, 2.0f, 3.0f});
    Inventory().EarnWithoutTrack(FundType::Cash, 40, true, {4.0f, 5.0f}, 0.5f);
    // A bundle has no balance, yet it is announced, with 0 as the balance before and default
    // position and delay.
    Inventory().EarnWithoutTrack(FundType::Bundle, 1, true);
    Inventory().Earn(FundType::Gold, 5, "daily_reward", false);
    PlayerDB::OnEarnCurrency.Remove(this);
    ASSERT_EQ(earned.size(), 3u);
    EXPECT_EQ(earned[0], std::make_tuple(FundType::Gold, 1000, engine::Vector3(1.0f, 2.0f, 3.0f), 0.0f));
    EXPECT_EQ(earned[1], std::make_tuple(FundType::Cash, 1000, engine::Vector3(4.0f, 5.0f), 0.5f));
    EXPECT_EQ(earned[2], std::make_tuple(FundType::Bundle, 0, engine::Vector3(), 0.0f));
    // The store's earnings are not booked here.
    EXPECT_EQ(Inventory().cash, 1040);
    EXPECT_EQ(Inventory().earned.Find(FundType::Cash), nullptr);
}

TEST_F(WalletTest, BalanceQueries) {
    Inventory().cash = 1500;
    Inventory().gold = 500;
    // The result is the amount minus the balance: 1000 - 1500 = -500 means money is left over, 800
    // - 500 = 300 is what is missing. Fuel gives 0 whatever the amount.
    EXPECT_EQ(Inventory().GetInsufficient(FundType::Cash, 1000), -500);
    EXPECT_EQ(Inventory().GetInsufficient(FundType::Gold, 800), 300);
    EXPECT_EQ(Inventory().GetInsufficient(FundType::Fuel, 800), 0);
    EXPECT_EQ(Inventory().GetInsufficient(PricedItem(FundType::Gold, -800)), 300);
    // Prices are compared by magnitude and an exact match is enough: 500 is covered by 500, 501 is
    // not. A bundle is not owned even at price 0.
    EXPECT_TRUE(Inventory().HasCurrency(PricedItem(FundType::Gold, -500)));
    EXPECT_FALSE(Inventory().HasCurrency(PricedItem(FundType::Gold, 501)));
    EXPECT_TRUE(Inventory().HasCurrency(PricedItem(FundType::Fuel, -6)));
    EXPECT_FALSE(Inventory().HasCurrency(PricedItem(FundType::Fuel, 7)));
    EXPECT_FALSE(Inventory().HasCurrency(PricedItem(FundType::Bundle, 0)));
    EXPECT_TRUE(Inventory().OwnCash(-1500));
    EXPECT_FALSE(Inventory().OwnCash(1501));
    EXPECT_TRUE(Inventory().OwnCredits(1000));
    EXPECT_EQ(Inventory().GetCurrency(FundType::Bundle), 0);
}

TEST_F(WalletTest, TheLedgerAnswersWhereMoneyCameFromAndWentTo) {
    Inventory().Earn(FundType::Gold, 55, "first_default", false);
    Inventory().SpendCash(100, "car_repair_skip", false, false);
    // One matching tag is enough, as nothing was booked under the second. The kind must match too,
    // so the same tags fail for cash.
    EXPECT_TRUE(Inventory().HasEarned(FundType::Gold, {"first_default", "tutorial_game_over"}));
    EXPECT_FALSE(Inventory().HasEarned(FundType::Cash, {"first_default", "tutorial_game_over"}));
    EXPECT_FALSE(Inventory().HasEarned(FundType::Gold, {"daily_reward"}));
    // No tags to look for: nothing was earned under any of them.
    EXPECT_FALSE(Inventory().HasEarned(FundType::Gold, {}));
    EXPECT_TRUE(Inventory().HasSpentFor("car_repair_skip"));
    EXPECT_FALSE(Inventory().HasSpentFor("car_upgrade"));
}

TEST_F(WalletTest, ClaimedGiftCreditsAreCountedAndStamped) {
    At(30);
    // A claim of 0 must not stamp the time, which is why it is checked before the real claims add
    // up to 3 + 2 = 5.
    Inventory().ClaimExtraGiftCredits(0);
    EXPECT_EQ(PlayerDB::Metric().lastFreeCreditClaimTime, 0);
    Inventory().ClaimExtraGiftCredits(3);
    Inventory().ClaimExtraGiftCredits(2);
    EXPECT_EQ(Inventory().claimedGiftCredits, 5);
    EXPECT_EQ(PlayerDB::Metric().lastFreeCreditClaimTime, start + 30);
}

TEST_F(WalletTest, AResetKeepsPurchasesAndThePlanAndFillsTheSmallestTank) {
    StartPlan();
    Inventory().purchasedGold = 500;
    Inventory().subscriptionNum = 2;
    Inventory().loanCash = 9;
    Inventory().fuelCapacity = 10;
    Inventory().nextFuelTime = start + 30;
    Inventory().Earn(FundType::Cash, 5, "daily_reward", false);
    // Drives gold to -4000, so the reset is seen to clear a debt as well as a surplus.
    Inventory().SpendGold(5000, "car_purchase", false, false);
    Inventory().Reset(PlayerDB::Log());
    EXPECT_EQ(Inventory().purchasedGold, 500);
    EXPECT_EQ(Inventory().subscriptionNum, 2);
    EXPECT_EQ(Inventory().currentSubscription.id, OnePlanStore::PlanId);
    EXPECT_EQ(Inventory().cash, 0);
    EXPECT_EQ(Inventory().gold, 0);
    EXPECT_EQ(Inventory().loanCash, 0);
    EXPECT_TRUE(Inventory().earned.empty());
    EXPECT_TRUE(Inventory().spent.empty());
    EXPECT_EQ(Inventory().fuelCapacity, 6);
    // The plan survives the reset, but the tank is filled to its plain size of 6, without the
    // plan's extra room.
    EXPECT_EQ(Inventory().Fuel(), 6);
    EXPECT_EQ(Inventory().nextFuelTime, 0);
}

TEST_F(WalletTest, InitRaisesBalancesThatWentBelowZero) {
    // 1000 - 1500 leaves -500, which stands until Init lifts it to 0. Balances above zero pass
    // through Init unchanged.
    Inventory().SpendCredits(1500, "bonus_game_over", false, false);
    EXPECT_EQ(Inventory().credits, -500);
    Inventory().Init();
    EXPECT_EQ(Inventory().credits, 0);
    EXPECT_EQ(Inventory().cash, 1000);
}

} // namespace
} // namespace data_test
