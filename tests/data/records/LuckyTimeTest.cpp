/*
 * Checks how a car's prize queue is built and how a spin record uses it up. SetJackpotQueue turns
 * a car id and a number of spins into a queue, AddSpins stores such a queue in a LuckyTimeData,
 * GetNext looks at its front and Spinned moves the front to the claimed prizes. The parameterised
 * suites cover totals, exact mix and opening order; the single tests cover granting, spinning,
 * correcting and the garage's sums. Bonus races and the number of versus cars come from a fake
 * catalogue, and the shared random generators are seeded before a queue is built so that runs
 * repeat.
 */
#include "data/records/LuckyTimeData.h"
#include "data/records/LuckyTimeSettings.h"
#include "engine/math/Random.h"
#include "foundation/utils/ArrayUtil.h"

#include "../PlayerDataTest.h"
#include "CatalogueFake.h"
#include "GameModeFakes.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

namespace {

using data_test::FakeCatalogue;

constexpr std::int32_t OneBonusCar = 101;
constexpr std::int32_t TwoBonusCar = 102;
constexpr std::int32_t NoBonusCar = 103;
constexpr std::int32_t UnknownCar = 999;

// Resets both shared generators, with different seeds: Seed(7) gives them 7 and 8. Resetting just
// one would leave the other in the state earlier tests put it in, and a failing queue could not be
// built again from its seed.
void Seed(std::uint32_t seed) {
    engine::Random::Shared().InitState(seed);
    OstrelLib::Utils::ArrayUtil::rand().InitState(seed + 1);
}

// What a queue hands out, by kind.
struct Totals {
    // A kind that does not occur in the queue gets no key, which PrizeMixTest relies on when it
    // compares whole maps.
    std::map<RewardType, int> prizes;
    std::map<RewardType, int> amounts; // currencies: the values; posters: the parts
    std::vector<std::int32_t> cash;
};

Totals Count(const std::deque<JackpotReward>& queue) {
    Totals totals;
    for (const JackpotReward& prize : queue) {
        ++totals.prizes[prize.type];
        // A poster counts by its parts, so {1, 2, 3} adds 3 and not 6. A bonus race adds 0, yet
        // indexing the map still creates its key, hence the {BonusGame, 0} entries among the
        // expected amounts.
        totals.amounts[prize.type] += prize.type == RewardType::Poster
                                          ? static_cast<int>(prize.values.size())
                                          : std::accumulate(prize.values.begin(), prize.values.end(), 0);
        if (prize.type == RewardType::Cash) {
            totals.cash.push_back(prize.Value());
        }
    }
    return totals;
}

class BonusSpinTest : public data_test::PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // The first value is the car's number of bonus races, which caps the BonusGame prizes in
        // its queue. UnknownCar is left out on purpose, for the test of a car the catalogue lacks.
        catalogue.cars[OneBonusCar] = {1, "One"};
        catalogue.cars[TwoBonusCar] = {2, "Two"};
        catalogue.cars[NoBonusCar] = {0, "None"};
        catalogue.vsCarsNum = 3;
        // Gives tests that do not seed for themselves a fixed sequence, whatever ran before them.
        Seed(7);
    }

    // Must be declared before the scoped service that refers to it: members are destroyed in
    // reverse order, so the fake outlives its installation.
    FakeCatalogue catalogue;
    testing_support::ScopedService<CarCatalogueServices> installed{catalogue};
};

struct QueueCase {
    std::int32_t carId;
    int spins;
    std::uint32_t seed;
};

class PrizeQueueTest : public BonusSpinTest, public testing::WithParamInterface<QueueCase> {};

// Checks upper limits, because a short queue has no room for everything: a queue of 1 spin cannot
// reach 24 gold, while one of 60 can. The exact amounts are left to PrizeMixTest.
TEST_P(PrizeQueueTest, AQueueHoldsOnePrizePerSpinWithinTheCarsTotals) {
    const QueueCase& c = GetParam();
    Seed(c.seed);
    const std::deque<JackpotReward> queue = LuckyTimeSettings::SetJackpotQueue(c.carId, c.spins);
    ASSERT_EQ(static_cast<int>(queue.size()), c.spins);
    // Not const, because the checks below index the maps and operator[] inserts a 0 for a kind the
    // queue lacks.
    Totals totals = Count(queue);
    EXPECT_LE(totals.amounts[RewardType::Gold], 24);
    EXPECT_LE(totals.amounts[RewardType::Credits], 3);
    EXPECT_LE(totals.amounts[RewardType::Poster], 21);
    EXPECT_LE(totals.amounts[RewardType::Cash], 40000);
    // Find is dereferenced unchecked, so a car used in the cases must be one that SetUp puts into
    // the catalogue.
    EXPECT_LE(totals.prizes[RewardType::BonusGame], catalogue.cars.Find(c.carId)->bonusSpins);
    for (std::int32_t cash : totals.cash) {
        EXPECT_LE(cash, 1500);
        EXPECT_GE(cash, 300);
    }
    // As soon as there is cash at all, exactly one prize is the big one of 1500; the others lie
    // from 300 up to less than that.
    if (!totals.cash.empty()) {
        EXPECT_EQ(std::count(totals.cash.begin(), totals.cash.end(), 1500), 1);
    }
}

TEST_P(PrizeQueueTest, TheSameSeedBuildsTheSameQueue) {
    const QueueCase& c = GetParam();
    Seed(c.seed);
    const std::deque<JackpotReward> first = LuckyTimeSettings::SetJackpotQueue(c.carId, c.spins);
    // Building the first queue has advanced the generators, so they go back to the same state
    // before the second one is built.
    Seed(c.seed);
    EXPECT_EQ(LuckyTimeSettings::SetJackpotQueue(c.carId, c.spins), first);
}

// The lengths sit around the point where cash starts. Car 101 has 1 bonus race, 8 posters, 3
// credits and 8 gold prizes, 20 in all, so 21 spins leave one for cash; car 102 has 21 such prizes
// and needs 22 spins for the same.
INSTANTIATE_TEST_SUITE_P(LuckyTimeSettings, PrizeQueueTest,
                         testing::Values(QueueCase{OneBonusCar, 60, 1}, QueueCase{OneBonusCar, 60, 2},
                                         QueueCase{OneBonusCar, 60, 3}, QueueCase{TwoBonusCar, 60, 4},
                                         QueueCase{NoBonusCar, 60, 5}, QueueCase{OneBonusCar, 45, 6},
                                         QueueCase{NoBonusCar, 30, 7}, QueueCase{OneBonusCar, 21, 8},
                                         QueueCase{TwoBonusCar, 22, 9}, QueueCase{OneBonusCar, 10, 10},
                                         QueueCase{NoBonusCar, 1, 11}),
                         [](const testing::TestParamInfo<QueueCase>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so the three numbers are joined with words, as in
                             // Car101Spins60Seed1.
                             return "Car" + std::to_string(info.param.carId) + "Spins" +
                                    std::to_string(info.param.spins) + "Seed" + std::to_string(info.param.seed);
                         });

struct MixCase {
    const char* name;
    std::int32_t carId;
    int spins;
    std::map<RewardType, int> prizes;
    std::map<RewardType, int> amounts;
};

class PrizeMixTest : public BonusSpinTest, public testing::WithParamInterface<MixCase> {};

// Compares whole maps, so a prize of an unexpected kind fails the test as surely as a wrong count.
TEST_P(PrizeMixTest, BonusRacesPostersCreditsAndGoldComeFirstAndCashFillsTheRest) {
    const MixCase& c = GetParam();
    const Totals totals = Count(LuckyTimeSettings::SetJackpotQueue(c.carId, c.spins));
    EXPECT_EQ(totals.prizes, c.prizes);
    EXPECT_EQ(totals.amounts, c.amounts);
}

using enum RewardType;

// Each kind takes what spins the kinds before it leave. With 60 spins, 1 + 8 + 3 + 8 prizes leave
// 40 for cash; with 10, the bonus race and 8 posters leave one for credits. Six posters hold 17
// parts, five of three and one of two, while all eight hold 21.
INSTANTIATE_TEST_SUITE_P(
    LuckyTimeSettings, PrizeMixTest,
    testing::Values(MixCase{"SixtySpins",
                            OneBonusCar,
                            60,
                            {{BonusGame, 1}, {Poster, 8}, {Credits, 3}, {Gold, 8}, {Cash, 40}},
                            {{BonusGame, 0}, {Poster, 21}, {Credits, 3}, {Gold, 24}, {Cash, 40000}}},
                    // One cash prize is left: the big one, which the spread of the budget skips.
                    MixCase{"TwentyOneSpins",
                            OneBonusCar,
                            21,
                            {{BonusGame, 1}, {Poster, 8}, {Credits, 3}, {Gold, 8}, {Cash, 1}},
                            {{BonusGame, 0}, {Poster, 21}, {Credits, 3}, {Gold, 24}, {Cash, 1500}}},
                    MixCase{"TenSpins",
                            OneBonusCar,
                            10,
                            {{BonusGame, 1}, {Poster, 8}, {Credits, 1}},
                            {{BonusGame, 0}, {Poster, 21}, {Credits, 1}}},
                    MixCase{"BonusRacesFillEverySpin", TwoBonusCar, 2, {{BonusGame, 2}}, {{BonusGame, 0}}},
                    MixCase{"FewSpinsTakeThreePartPostersFirst", NoBonusCar, 6, {{Poster, 6}}, {{Poster, 17}}}),
    [](const testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

struct OpeningCase {
    std::int32_t carId;
    std::uint32_t seed;
};

class PrizeOpeningTest : public BonusSpinTest, public testing::WithParamInterface<OpeningCase> {};

// Cash opens; with bonus races the first two other prizes are a bonus race and a three-part poster, in either order.
TEST_P(PrizeOpeningTest, CashOpensAndTheFirstOtherPrizesAreFixed) {
    Seed(GetParam().seed);
    // Uses all 60 spins, so that each kind is in the queue and the fixed indexes below exist.
    const std::deque<JackpotReward> queue = LuckyTimeSettings::SetJackpotQueue(GetParam().carId, 60);
    const JackpotReward threeParts(Poster, {1, 2, 3});
    EXPECT_EQ(queue[0].type, Cash);
    // Without a bonus race there is one fixed prize instead of two: the three-part poster, after
    // two cash prizes.
    if (GetParam().carId == NoBonusCar) {
        EXPECT_EQ(queue[1].type, Cash);
        EXPECT_EQ(queue[2], threeParts);
        return;
    }
    EXPECT_EQ(queue[2].type, Cash);
    EXPECT_EQ(queue[3].type, Cash);
    // The pair sits at indexes 1 and 4 with cash between them. Which one comes first depends on
    // the seed, so the test looks at index 1 and expects the other prize at index 4.
    const bool bonusFirst = queue[1].IsBonusGame();
    EXPECT_EQ(bonusFirst ? queue[4] : queue[1], threeParts);
    EXPECT_TRUE((bonusFirst ? queue[1] : queue[4]).IsBonusGame());
}

INSTANTIATE_TEST_SUITE_P(LuckyTimeSettings, PrizeOpeningTest,
                         testing::Values(OpeningCase{OneBonusCar, 1}, OpeningCase{OneBonusCar, 2},
                                         OpeningCase{OneBonusCar, 3}, OpeningCase{TwoBonusCar, 4},
                                         OpeningCase{TwoBonusCar, 5}, OpeningCase{NoBonusCar, 6}));

// An id the catalogue lacks yields an empty queue, and AddSpins then grants nothing, so the record
// never holds spins without prizes behind them.
TEST_F(BonusSpinTest, ACarTheCatalogueLacksGetsNoQueueAndNoSpins) {
    EXPECT_TRUE(LuckyTimeSettings::SetJackpotQueue(UnknownCar, 60).empty());
    LuckyTimeData& spins = PlayerDB::Cars().GetLuckyTimeData(UnknownCar);
    spins.AddSpins(5, UnknownCar);
    EXPECT_EQ(spins.spins, 0);
    EXPECT_TRUE(spins.queue.empty());
}

// With 3 versus cars there are 3 * 60 = 180 spins and 3 * 3 = 9 credits to win. Credits for sale
// go by 42 a car: 12 * 42 = 504 and 3 * 42 = 126. What is left is the total less what was used:
// 180 - 70 = 110 and 126 - 100 = 26.
TEST_F(BonusSpinTest, TotalsFollowTheVersusCars) {
    EXPECT_EQ(LuckyTimeSettings::GetCreditsForSale(12), 504);
    EXPECT_EQ(LuckyTimeSettings::GetTotalSpins(), 180);
    EXPECT_EQ(LuckyTimeSettings::GetTotalCreditRewards(), 9);
    EXPECT_EQ(LuckyTimeSettings::GetCreditsForSale(), 126);
    PlayerDB::Cars().ltSpinnedNum = 70;
    PlayerDB::Inventory().purchasedCredits = 100;
    EXPECT_EQ(LuckyTimeSettings::GetSpinsLeft(), 110);
    EXPECT_EQ(LuckyTimeSettings::GetCreditsLeft(), 26);
}

// The first grant builds prizes for all 60 spins, not just for the 5 granted. The second grant
// would make 65 and is cut to 60, and it must keep the queue, or prizes the player is due would
// change.
TEST_F(BonusSpinTest, GrantedSpinsShareOneQueueBuiltForAllSpinsToCome) {
    LuckyTimeData spins;
    spins.AddSpins(5, OneBonusCar);
    EXPECT_EQ(spins.carId, OneBonusCar);
    EXPECT_EQ(spins.spins, 5);
    ASSERT_EQ(spins.queue.size(), 60u);
    const std::deque<JackpotReward> queue = spins.queue;
    spins.AddSpins(60, OneBonusCar);
    EXPECT_EQ(spins.spins, 60);
    EXPECT_EQ(spins.queue, queue);
    EXPECT_EQ(spins.GetRemainingSpins(), 0);
}

TEST_F(BonusSpinTest, ASpinPaysTheNextPrizeOfTheQueue) {
    LuckyTimeData spins;
    spins.AddSpins(5, OneBonusCar);
    spins.AddSpins(60, OneBonusCar);
    // A copy, since each Spinned call below takes the front off the record's own queue.
    const std::deque<JackpotReward> queue = spins.queue;
    // GetNext only looks: the same prize is still the first one claimed afterwards.
    EXPECT_EQ(*spins.GetNext(), queue[0]);
    const std::int32_t spinnedBefore = PlayerDB::Cars().ltSpinnedNum;
    for (int i = 0; i < 3; ++i) {
        spins.Spinned();
    }
    EXPECT_EQ(spins.GetSpins(), 57);
    EXPECT_EQ(spins.spinned, 3);
    EXPECT_EQ(spins.claimed, (std::vector<JackpotReward>{queue[0], queue[1], queue[2]}));
    EXPECT_EQ(spins.queue.size(), 57u);
    EXPECT_EQ(*spins.GetNext(), queue[3]);
    EXPECT_EQ(PlayerDB::Cars().ltSpinnedNum, spinnedBefore + 3);
}

// A leftover prize in the queue must not revive a finished car. AddSpins drops it and grants
// nothing, and GetNext answers null on the empty queue.
TEST_F(BonusSpinTest, ACarWithAllSpinsPlayedGetsNoMore) {
    LuckyTimeData spins;
    spins.spinned = 60;
    spins.queue = {JackpotReward(Gold, {3})};
    spins.AddSpins(5, OneBonusCar);
    EXPECT_EQ(spins.spins, 0);
    EXPECT_EQ(spins.spinned, 60);
    EXPECT_TRUE(spins.queue.empty());
    EXPECT_EQ(spins.GetNext(), nullptr);
}

// With no prize to pay, the record is closed: the 4 spins are lost and spinned jumps from 10 to
// 60. The garage's count of spins stays at 0, as no spin was paid.
TEST_F(BonusSpinTest, ASpinWithoutAQueuedPrizeUsesTheCarUp) {
    LuckyTimeData spins;
    spins.spins = 4;
    spins.spinned = 10;
    spins.Spinned();
    EXPECT_EQ(spins.spins, 0);
    EXPECT_EQ(spins.spinned, 60);
    EXPECT_EQ(PlayerDB::Cars().ltSpinnedNum, 0);
}

// The record before the correction, then the record expected after it; remaining is 60 less the
// spins played and the spins held.
struct CorrectCase {
    const char* name;
    std::int32_t spins;
    std::int32_t spinned;
    std::size_t queued;
    std::int32_t carId;
    std::int32_t correctedSpins;
    std::int32_t correctedSpinned;
    std::size_t correctedQueue;
    std::int32_t remaining;
};

class CorrectSpinsTest : public BonusSpinTest, public testing::WithParamInterface<CorrectCase> {};

TEST_P(CorrectSpinsTest, SpinsStayWithinSixtyAndTheQueueAsLongAsTheSpinsToCome) {
    const CorrectCase& c = GetParam();
    LuckyTimeData spins;
    spins.spins = c.spins;
    spins.spinned = c.spinned;
    spins.carId = c.carId;
    spins.queue.assign(c.queued, JackpotReward(Gold, {3}));
    // Must come first: GetRemainingSpins is the call that corrects the record, and the checks
    // after it read the corrected fields.
    EXPECT_EQ(spins.GetRemainingSpins(), c.remaining);
    EXPECT_EQ(spins.spins, c.correctedSpins);
    EXPECT_EQ(spins.spinned, c.correctedSpinned);
    EXPECT_EQ(spins.queue.size(), c.correctedQueue);
}

// After 10 spins 50 are to come, so 55 held spins are cut to 50. A queue of 20 does not match
// those 50 and is rebuilt, which also hands out all 50 spins. An empty queue, or one whose car id
// is 0, is left as it is.
INSTANTIATE_TEST_SUITE_P(LuckyTimeData, CorrectSpinsTest,
                         testing::Values(CorrectCase{"NoQueue", 5, 10, 0, OneBonusCar, 5, 10, 0, 45},
                                         CorrectCase{"MatchingQueue", 5, 10, 50, OneBonusCar, 5, 10, 50, 45},
                                         CorrectCase{"TooManySpins", 55, 10, 50, OneBonusCar, 50, 10, 50, 0},
                                         CorrectCase{"QueueRebuiltWithAllSpins", 5, 10, 20, OneBonusCar, 50, 10, 50, 0},
                                         CorrectCase{"QueueOfNoCarKept", 5, 10, 20, 0, 5, 10, 20, 45},
                                         CorrectCase{"AllPlayed", 2, 60, 1, OneBonusCar, 0, 60, 0, 0}),
                         [](const testing::TestParamInfo<CorrectCase>& info) { return std::string(info.param.name); });

TEST_F(BonusSpinTest, TheGarageCountsSpinsOverAllCars) {
    PlayerCarsData& garage = PlayerDB::Cars();
    EXPECT_EQ(garage.GetTotalLuckyTimeSpins(), 0);
    EXPECT_EQ(garage.GetLatestLuckyTimeCar(), nullptr);
    // Asking for a car's record creates it, so this car counts among the three records though it
    // has no spins.
    garage.GetLuckyTimeData(NoBonusCar);
    garage.AddSpins(OneBonusCar, 4);
    garage.AddSpins(TwoBonusCar, 6);
    EXPECT_EQ(garage.GetLuckyTimeData(OneBonusCar).queue.size(), 60u);
    EXPECT_EQ(garage.GetTotalLuckyTimeSpins(), 10);
    EXPECT_EQ(garage.GetLuckyTimeSpins(), 10);
    EXPECT_EQ(garage.luckyTimeData.size(), 3u);
    garage.GetLatestLuckyTimeCar();
    // Just one car is looked up, the first with spins; car 103 was filed earlier but has none.
    EXPECT_EQ(catalogue.asked, (std::vector<std::int32_t>{OneBonusCar}));
}

// A record under key 0 names no car. When it has spins the search ends there with null, without
// asking the catalogue and without going on to the car that has 4.
TEST_F(BonusSpinTest, TheLatestCarWithSpinsIsNoneUnderKeyZero) {
    PlayerCarsData& garage = PlayerDB::Cars();
    garage.GetLuckyTimeData(0).spins = 3;
    garage.AddSpins(OneBonusCar, 4);
    EXPECT_EQ(garage.GetLatestLuckyTimeCar(), nullptr);
    EXPECT_TRUE(catalogue.asked.empty());
}

} // namespace
