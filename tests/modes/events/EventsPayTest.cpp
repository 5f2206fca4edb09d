/*
 * Checks what a finished event pays: the amounts for each rank, their limits and scaling, the
 * boxes that reach the reward queue, and the part withheld during a loan. One group of tests asks
 * GetRewardsForRank directly after StartEvent, with no race recorded. The other goes through
 * PayAt, which records the races, marks the last race, sets the rank and only then calls
 * SetGameRewards, so the result is read from Rewards::Current(). Gold comes first and cash second
 * in the amounts and in the boxes, and the index-based checks rely on that order.
 */
#include "data/records/PlayerAdData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/settings/DefaultSettings.h"
#include "modes/events/EventsModeFixture.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/Rewards.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Module::Core::CurrencyReward;
using Module::Core::EventsGameMode;
using Module::Core::Rewards;

namespace {

// One rank with its expected pay. The plain amounts are compared with Currency::value and the
// premium ones with premiumValue, gold at index 0 and cash at index 1.
struct PayCase {
    int rank;
    std::int32_t gold;
    std::int32_t premiumGold;
    std::int32_t cash;
    std::int32_t premiumCash;
};

// Adds adverts that the test controls to the events fixture. GoogleTest builds a new fixture
// object for each test, so a test that sets ads.active to false does not affect the next one.
class EventsPayTest : public events_test::EventsModeFixture {
protected:
    // A championship of three races for the classic group, the player's car at level 0, at the multiplier.
    void StartChampionship(int multiplier, int races = 3) {
        // The multiplier is in ten-thousandths, so 15000 means 1.5. The specs belong to the whole
        // classic group and outlive the test, which is why the base fixture puts the old value
        // back in TearDown.
        Specs().cashMultiplier = multiplier;
        // Level 0 keeps the upgrade factor out of the pay, so the expected amounts follow from the
        // multiplier alone.
        PlayerCar().Data().upgradedNum = 0;
        StartEvent(EventSlotType::Championship_1, "GameType_Championship", races);
    }
    // The currency rewards of a box, in order.
    static std::vector<Currency> Paid(const std::shared_ptr<Module::Core::RewardPack>& box) {
        // A box without a rewards list counts as an empty one, and rewards that are not currency
        // are skipped, so the size of the result is the number of currency rewards only.
        std::vector<Currency> paid;
        for (const auto& reward : box->rewards.value_or(std::vector<std::shared_ptr<Module::Core::Reward>>{})) {
            if (auto currency = std::dynamic_pointer_cast<CurrencyReward>(reward)) {
                paid.push_back(currency->currency);
            }
        }
        return paid;
    }
    // The event completed at the rank, its last race set, and paid.
    void PayAt(int rank) {
        // Completion is judged from the player's record, so every race of the event must be saved
        // before the rewards are set. Both this and the last-race flag are required, as the test
        // of the unfinished event shows.
        Record(ev.GetRacesNum());
        events->SetIsLastRace(true);
        events->SetPlayerRank(rank);
        events->SetGameRewards();
    }
    // Declared before installedAds, which is built from a reference to it. Members are destroyed
    // in reverse order, so the service is uninstalled while ads still exists.
    events_test::ShowingAds ads;
    testing_support::ScopedService<AdServices> installedAds{ads};
};

// Plain cash is 1000 x 3 races x 1.5 = 4500 at first place, then 60, 50 and 40 percent of it:
// 2700, 2250 and 1800. The premium amount for second place is 3421 and not 5700 x 0.6 = 3420,
// because the single-precision product lands just above 3420 and is rounded up. Changing the
// arithmetic to double would break that row.
TEST_F(EventsPayTest, ThePayFallsWithTheRankInSinglePrecision) {
    StartChampionship(15000);
    const PayCase cases[] = {
        {1, 5, 7, 4500, 5700},
        {2, 3, 5, 2700, 3421},
        {3, 3, 4, 2250, 2850},
        {5, 2, 3, 1800, 2280},
        // Not on the board: paid as the worst ranks.
        {0, 2, 3, 1800, 2280},
        {-1, 2, 3, 1800, 2280},
    };
    for (const PayCase& row : cases) {
        const std::vector<Currency> pay = events->GetRewardsForRank(row.rank);
        ASSERT_EQ(pay.size(), 2u);
        EXPECT_EQ(pay[0].type, FundType::Gold);
        EXPECT_EQ(pay[0].value, row.gold) << "rank " << row.rank;
        EXPECT_EQ(pay[0].premiumValue, row.premiumGold) << "rank " << row.rank;
        EXPECT_EQ(pay[1].type, FundType::Cash);
        EXPECT_EQ(pay[1].value, row.cash) << "rank " << row.rank;
        EXPECT_EQ(pay[1].premiumValue, row.premiumCash) << "rank " << row.rank;
    }
}

TEST_F(EventsPayTest, TheMultiplierAndTheAmountsStayWithinTheirLimits) {
    struct Case {
        int multiplier;
        int races;
        const char* type;
        std::int32_t gold;
        std::int32_t cash;
    };
    // Championship {2, 1000}, drift {2, 900}, endurance {3, 1200}.
    const Case cases[] = {
        // 1.2 in single precision is slightly above 1.2.
        {12000, 3, "GameType_Championship", 4, 3601}, {9000, 3, "GameType_Championship", 4, 3500},
        {9000, 4, "GameType_Championship", 5, 4320},  {30000, 3, "GameType_Championship", 5, 4500},
        {15000, 1, "GameType_Championship", 2, 3500}, {15000, 10, "GameType_Championship", 7, 9700},
        {10000, 1, "GameType_Drift", 2, 3500},
    };
    // The rows show each limit. Four races at 9000 pay 4320 = 4000 x 1.08, so a low multiplier is
    // raised to 1.08, while 30000 pays 4500 = 3000 x 1.5, so a high one is cut to 1.5. One race at
    // 15000 would give 1500 cash but pays 3500, and ten would give 15000 but pay 9700.
    for (const Case& row : cases) {
        Specs().cashMultiplier = row.multiplier;
        PlayerCar().Data().upgradedNum = 0;
        StartEvent(EventSlotType::Championship_1, row.type, row.races);
        const std::vector<Currency> pay = events->GetRewardsForRank(1);
        EXPECT_EQ(pay[0].value, row.gold) << row.multiplier << " x " << row.races;
        EXPECT_EQ(pay[1].value, row.cash) << row.multiplier << " x " << row.races;
    }
}

TEST_F(EventsPayTest, AFreeChoiceEventPaysAsACarOfLevelOne) {
    Specs().cashMultiplier = 10000;
    // Level 1 of the classic group: 10000 x 1.02 x 1.3 = 13260.
    const float atLevelOne = Module::Cars::CarDB::GetPriceMultiplier(Module::Cars::CarGroup::CLASSIC, 1) / 10000.0f;
    for (const EventSlotType slot : {EventSlotType::Rallycross_1, EventSlotType::Endurance, EventSlotType::Daily}) {
        // The car is raised to level 3 so that paying by its real level would give a different
        // amount from level 1. Later slots find it there already and skip the loop.
        while (PlayerCar().GetUpgradeLevel() < 3) {
            PlayerCar().Data().upgradedNum += 1;
        }
        StartEvent(slot, "GameType_Rallycross", 3);
        const std::vector<Currency> pay = events->GetRewardsForRank(1);
        // Rallycross {2, 1100} over three races.
        EXPECT_EQ(pay[1].value, static_cast<std::int32_t>(std::ceil(atLevelOne * 3300.0f)));
    }
}

TEST_F(EventsPayTest, AbovePercentsScaleThePlainAndThePremiumAmounts) {
    // The settings are a shared instance that the fixture does not restore, so the test sets both
    // percents back to 1 at its end. The checks in between are EXPECT and not ASSERT, so a failed
    // one does not skip that reset.
    DefaultSettings& defaults = const_cast<DefaultSettings&>(DefaultSettings::Instance());
    defaults.eventGoldPercent = 1.5f;
    defaults.eventCashPercent = 1.1f;
    StartChampionship(15000);
    const std::vector<Currency> pay = events->GetRewardsForRank(1);
    // The scaled amounts drop their fraction: 5 x 1.5 = 7.5 pays 7, and the premium 7 x 1.5 = 10.5
    // pays 10.
    EXPECT_EQ(pay[0].value, 7);
    EXPECT_EQ(pay[0].premiumValue, 10);
    EXPECT_EQ(pay[1].value, 4950);
    EXPECT_EQ(pay[1].premiumValue, 6270);
    defaults.eventGoldPercent = 1.0f;
    defaults.eventCashPercent = 1.0f;
}

TEST_F(EventsPayTest, ThePremiumBoxPaysThePremiumAmountUpToTheLimit) {
    const std::int32_t limit = DefaultSettings::Instance().premiumCashLimit;
    struct Case {
        std::int32_t cash;
        std::int32_t premiumCash;
    };
    // The prize box always pays 4500; the premium box 5700 until the balance is above the limit.
    const Case cases[] = {{limit - 1, 5700}, {limit, 5700}, {limit + 1, 4500}};
    // The limit is inclusive: a balance equal to it still gets 5700, and one unit more brings the
    // premium box down to the plain 4500. The queue is cleared for each row so that its last pack
    // belongs to this row.
    for (const Case& row : cases) {
        Rewards::Clear();
        PlayerDB::Inventory().cash = row.cash;
        StartChampionship(15000);
        PayAt(1);
        // First place can also queue a trophy, so the box is taken from the back of the queue and
        // not by a count.
        auto box = std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(Rewards::Current().Packs().back());
        ASSERT_NE(box, nullptr);
        const std::vector<Currency> prize = Paid(box->regular);
        const std::vector<Currency> premium = Paid(box->premium);
        ASSERT_EQ(prize.size(), 2u);
        ASSERT_EQ(premium.size(), 2u);
        EXPECT_EQ(prize[1].value, 4500);
        EXPECT_EQ(prize[1].premiumValue, 0);
        // The premium box carries its amount in premiumValue and leaves value at zero; the prize
        // box does the opposite.
        EXPECT_EQ(premium[1].value, 0);
        EXPECT_EQ(premium[1].premiumValue, row.premiumCash) << "balance " << row.cash;
        EXPECT_EQ(PlayerDB::Games().GetEventData(EventId)->ranks.back(), 1);
        auto reward = std::dynamic_pointer_cast<CurrencyReward>(box->regular->rewards->front());
        EXPECT_EQ(reward->location, "event_complete");
        EXPECT_EQ(reward->eventId, EventId);
    }
}

TEST_F(EventsPayTest, WithoutThePremiumAdvertThePrizeBoxAloneIsQueued) {
    ads.active = false;
    StartChampionship(15000);
    PayAt(2);
    ASSERT_EQ(Rewards::Current().Count(), 1) << "no trophy below first place";
    const auto pack = Rewards::Current().Packs().back();
    EXPECT_EQ(std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(pack), nullptr);
    const std::vector<Currency> prize = Paid(pack);
    ASSERT_EQ(prize.size(), 2u);
    EXPECT_EQ(prize[0].value, 3);
    EXPECT_EQ(prize[1].value, 2700);
}

TEST_F(EventsPayTest, NothingIsPaidBeforeTheLastRaceCompletesTheEvent) {
    StartChampionship(15000);
    // Two of three races are saved, so the last-race flag alone pays nothing. Afterwards all three
    // are saved but the flag is off, which pays nothing either.
    Record(2);
    events->SetIsLastRace(true);
    events->SetPlayerRank(1);
    events->SetGameRewards();
    EXPECT_EQ(Rewards::Current().Count(), 0);
    Record(3);
    events->SetIsLastRace(false);
    events->SetGameRewards();
    EXPECT_EQ(Rewards::Current().Count(), 0);
}

TEST_F(EventsPayTest, APrizeMadeDuringALoanKeepsItsDebtAndTheClaimPaysTheLoanDown) {
    PlayerInventoryData& wallet = PlayerDB::Inventory();
    wallet.cash = 2000000;
    wallet.loanCash = 100000;
    ads.active = false;
    StartChampionship(15000);
    PayAt(1);
    auto box = Rewards::Current().Packs().back();
    // With the advert off the last pack is the plain box, so its own list holds the prize, with
    // cash at the end.
    auto cash = std::dynamic_pointer_cast<CurrencyReward>(box->rewards->back());
    ASSERT_NE(cash, nullptr);
    ASSERT_GT(cash->currency.debt, 0);
    // The loan splits the prize but does not shrink it: what the player receives and what is
    // withheld still add up to 4500.
    EXPECT_EQ(cash->currency.value + cash->currency.debt, 4500);
    cash->Claim();
    EXPECT_LT(wallet.loanCash, 100000) << "the withheld part goes to the loan";
}

} // namespace
