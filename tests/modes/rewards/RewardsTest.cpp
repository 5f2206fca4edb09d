/*
 * Checks the reward queue from filling it to paying it out. Packs enter through the Enqueue and
 * Create methods, IsValid removes empty ones from the head, and claiming moves the rewards into
 * the wallet, the car, the career or event records or the profile. The queue is mirrored in the
 * player's rewards record, so several tests look at both. Tables of cases share one player, which
 * is why their loops reset the balances and records they check before each row.
 */
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/VehicleData.h"
#include "data/services/ProfileCatalogueServices.h"
#include "foundation/time/UTCTime.h"
#include "modes/rewards/AvatarReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardsFixture.h"
#include "modes/rewards/SpinReward.h"
#include "support/LogCapture.h"
#include "support/RewardSequence.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace Module::Core;
using modes_test::CountingListener;
using modes_test::RewardsFixture;

class RewardsTest : public RewardsFixture {};

std::shared_ptr<DoubleGiftBox> TwinOf(std::shared_ptr<GiftBoxPack> regular, std::shared_ptr<GiftBoxPack> premium) {
    return DoubleGiftBox::Create(std::move(regular), std::move(premium));
}

// Gives the box a type and a reward directly, which allows a double box whose premium side is
// filled while the regular side is empty.
std::shared_ptr<GiftBoxPack> CashBox(GiftBoxType type, std::int32_t amount) {
    auto box = std::make_shared<GiftBoxPack>(type);
    box->Add(CurrencyReward::Create(Currency(FundType::Cash, amount), "vs_game_over"));
    return box;
}

struct ValidityCase {
    const char* name;
    // Runs after the queue was cleared, so a row starts from nothing.
    std::function<void()> fill;
    // What two calls answer and how many packs wait after each.
    bool firstAnswer;
    int firstCount;
    bool secondAnswer;
    int secondCount;
};

// IsValid takes steps up to the number of packs, and that number shrinks with each removal. With
// three empty packs before a full one, the first call removes one at a count of 4 and one at 3,
// then stops after two steps with 2 left. The second call removes the last empty pack and stops at
// 1. The answer tells whether packs are left, so it can be true while the head is still empty.
TEST_F(RewardsTest, IsValidDropsEmptyHeadsOneStepPerPackItStillCounts) {
    // A double box counts as filled when either of its inner boxes holds something. An empty pack
    // behind a full head stays where it is.
    const std::vector<ValidityCase> cases = {
        {"three empty, then a full one",
         [] {
             for (int i = 0; i < 3; ++i) {
                 Rewards::Enqueue(EmptyPack());
             }
             Rewards::Enqueue(CashPack(10));
         },
         true, 2, true, 1},
        {"two empty",
         [] {
             Rewards::Enqueue(EmptyPack());
             Rewards::Enqueue(EmptyPack());
         },
         true, 1, false, 0},
        {"a full head ends the removals",
         [] {
             Rewards::Enqueue(CashPack(10));
             Rewards::Enqueue(EmptyPack());
         },
         true, 2, true, 2},
        {"a double box with only its premium box filled",
         [] { Rewards::Enqueue(TwinOf(GiftBoxPack::CreatePrizeBox(), CashBox(GiftBoxType::Premium, 5))); }, true, 1,
         true, 1},
        {"a double box without premium values",
         [] { Rewards::Enqueue(DoubleGiftBox::Create({Currency(FundType::Cash, 300)}, "vs_game_over", 0, nullptr)); },
         true, 1, true, 1},
        {"a double box of two empty boxes",
         [] { Rewards::Enqueue(TwinOf(GiftBoxPack::CreatePrizeBox(), GiftBoxPack::CreatePremiumBox())); }, false, 0,
         false, 0},
        {"nothing", [] {}, false, 0, false, 0},
    };
    for (const ValidityCase& row : cases) {
        SCOPED_TRACE(row.name);
        Rewards::Clear();
        row.fill();
        EXPECT_EQ(Queue().IsValid(), row.firstAnswer);
        EXPECT_EQ(Queue().Count(), row.firstCount);
        EXPECT_EQ(Queue().IsValid(), row.secondAnswer);
        EXPECT_EQ(Queue().Count(), row.secondCount);
        // Removals by IsValid have to reach the stored sequence as well, or the dropped packs
        // would come back with the next load.
        EXPECT_EQ(PlayerDB::Rewards().rewardSequence.rewardPacks.size(), static_cast<std::size_t>(row.secondCount));
    }
}

TEST_F(RewardsTest, EnqueueCurrenciesKeepsOnlyValidCurrenciesAndQueuesNothingWithoutOne) {
    Rewards::EnqueueCurrencies({Currency(FundType::Cash, 0), Currency(FundType::Gold, 0, 0)}, "vs_game_over", 30001);
    EXPECT_EQ(Queue().Count(), 0);

    // The gold has no plain amount but 4 as premium, which is enough to be valid; the cash of 0 is
    // left out of the pack.
    Rewards::EnqueueCurrencies({Currency(FundType::Cash, 0), Currency(FundType::Gold, 0, 4)}, "vs_game_over", 30001);
    ASSERT_EQ(Queue().Count(), 1);
    const RewardPack& pack = *Queue().Peek();
    ASSERT_EQ(pack.RewardsNum(), 1);
    // The car id goes to the reward, and the pack keeps its own at 0.
    EXPECT_EQ((*pack.rewards)[0]->carId, 30001);
    EXPECT_EQ(pack.carId, 0);
}

struct CreditCase {
    const char* location;
    std::int32_t carId;
    std::int32_t giftCredits;
    std::int32_t raceCredits;
};

TEST_F(RewardsTest, CreditsGoToGiftCreditsOrTheCarByTheirLocation) {
    // The daily reward and both gift box locations count as gift credits even when a car is given.
    // A purchase bonus is booked in neither place, and other credits go to the car, or nowhere if
    // its id is unknown. The wallet gets its 3 credits in each row.
    const std::vector<CreditCase> cases = {
        {"daily_reward", ClassicCarId, 3, 0}, {"giftbox_watch_ads", ClassicCarId, 3, 0}, {"giftbox_push", 0, 3, 0},
        {"purchase_bonus", 0, 0, 0},          {"vs_game_over", ClassicCarId, 0, 3},      {"vs_game_over", 99999, 0, 0},
    };
    // The race credits are read from this car's record, so the player must own it before the first
    // claim.
    OwnedCar(ClassicCarId, 100);
    for (const CreditCase& row : cases) {
        SCOPED_TRACE(std::string(row.location) + " on car " + std::to_string(row.carId));
        Wallet().claimedGiftCredits = 0;
        Wallet().credits = 0;
        PlayerDB::Metric().lastFreeCreditClaimTime = 0;
        PlayerDB::Cars().GetVehicleData(ClassicCarId).raceCr = 0;

        auto reward = CurrencyReward::Create(Currency(FundType::Credits, 3), row.location);
        // Create takes no car here, so the id is set before Claim reads it.
        reward->carId = row.carId;
        reward->Claim();

        EXPECT_EQ(Wallet().claimedGiftCredits, row.giftCredits);
        // The time of the last free credits moves only together with the gift credits; the other
        // rows must leave the 0 set above.
        EXPECT_EQ(PlayerDB::Metric().lastFreeCreditClaimTime, row.giftCredits > 0 ? UTCTime::Time() : 0);
        EXPECT_EQ(PlayerDB::Cars().GetVehicleData(ClassicCarId).raceCr, row.raceCredits);
        EXPECT_EQ(Wallet().credits, 3);
    }
}

struct BookingCase {
    const char* name;
    std::function<std::shared_ptr<CurrencyReward>()> make;
    // What the career event and the timed event record took.
    std::size_t careerRewards;
    std::int32_t eventGold;
    std::int32_t earnedGold;
};

TEST_F(RewardsTest, CareerAndEventRewardsAreBookedOnTheirRecordsWhileTheyRunAndAlwaysEarned) {
    constexpr std::int32_t EventId = 70;
    const std::int64_t now = UTCTime::Time();
    // The end time is exclusive: an event ending at now + 60 is still booked, one ending exactly
    // now is not. The gold reaches the wallet in either case, as booking is an addition to the
    // payment and no condition for it.
    const std::vector<BookingCase> cases = {
        {"career", [] { return CurrencyReward::CreateForCareer(Currency(FundType::Gold, 4), "career_go", 0, 1); }, 1, 0,
         4},
        {"career season out of range",
         [] { return CurrencyReward::CreateForCareer(Currency(FundType::Gold, 4), "career_go", 5, 1); }, 0, 0, 4},
        {"career event out of range",
         [] { return CurrencyReward::CreateForCareer(Currency(FundType::Gold, 4), "career_go", 0, -7); }, 0, 0, 4},
        {"event before its end",
         [&] {
             return CurrencyReward::CreateForEvent(Currency(FundType::Gold, 4), "event_complete", EventId, now + 60);
         },
         0, 4, 4},
        {"event after its end",
         [&] { return CurrencyReward::CreateForEvent(Currency(FundType::Gold, 4), "event_complete", EventId, now); }, 0,
         0, 4},
        {"event without a saved record",
         [&] { return CurrencyReward::CreateForEvent(Currency(FundType::Gold, 4), "event_complete", 71, now + 60); }, 0,
         0, 4},
        {"event id on another location",
         [&] { return CurrencyReward::CreateForEvent(Currency(FundType::Gold, 4), "vs_game_over", EventId, now + 60); },
         0, 0, 4},
    };
    for (const BookingCase& row : cases) {
        SCOPED_TRACE(row.name);
        // One season with two events makes season 0, event 1 the valid pair, while season 5 and
        // event -7 lie outside and must be ignored rather than accessed.
        PlayerDB::Games().careerGames = {{CareerEventData(), CareerEventData()}};
        PlayerDB::Games().eventData = {};
        // Only this id has a record, so the row with id 71 finds none.
        PlayerDB::Games().eventData[EventId] = EventData();
        Wallet().gold = 0;

        row.make()->Claim();

        EXPECT_EQ(PlayerDB::Games().careerGames[0][1].rewards.size(), row.careerRewards);
        EXPECT_EQ(PlayerDB::Games().eventData[EventId].gold.value, row.eventGold);
        EXPECT_EQ(Wallet().gold, row.earnedGold);
    }
}

TEST_F(RewardsTest, CareerAndEventRewardsPayThePremiumAmountWhenThereIsOne) {
    // With a premium amount the plain value becomes 0, so claiming can't pay both.
    EXPECT_EQ(CurrencyReward::CreateForCareer(Currency(FundType::Cash, 100, 150), "career_go", 0, 0)->currency,
              Currency(FundType::Cash, 0, 150));
    // The debts follow the same choice: of 7 and 9 only the premium one, 9, is kept.
    EXPECT_EQ(
        CurrencyReward::CreateForEvent(Currency(FundType::Cash, 100, 150, 7, 9), "event_complete", 1, 0)->currency,
        Currency(FundType::Cash, 0, 150, 0, 9));
    // Without a premium amount the plain value and its debt stay as they are.
    EXPECT_EQ(CurrencyReward::CreateForCareer(Currency(FundType::Cash, 100, 0, 7), "career_go", 0, 0)->currency,
              Currency(FundType::Cash, 100, 0, 7));
    // The choice belongs to the two special factories. Plain Create keeps both amounts even for a
    // career location.
    EXPECT_EQ(CurrencyReward::Create(Currency(FundType::Cash, 100, 150), "career_go")->currency,
              Currency(FundType::Cash, 100, 150));

    Wallet().cash = 0;
    CurrencyReward::CreateForCareer(Currency(FundType::Cash, 100, 150), "career_go", 0, 0)->Claim();
    EXPECT_EQ(Wallet().cash, 150);
}

TEST_F(RewardsTest, ContainsSeesOnlyThePacksOwnRewards) {
    Rewards::CreateDoubleGiftBox({Currency(FundType::Cash, 100, 200)}, "tutorial_game_over", 0, nullptr);
    // The cash lies in the inner boxes of the double box, and Contains doesn't look there.
    EXPECT_FALSE(Queue().Contains(FundType::Cash, {"tutorial_game_over"}));

    Rewards::EnqueueCurrency(Currency(FundType::Gold, 5), "first_default", nullptr);
    EXPECT_TRUE(Queue().Contains(FundType::Gold, {"tutorial_game_over", "first_default"}));
    EXPECT_FALSE(Queue().Contains(FundType::Cash, {"first_default"}));
    // An empty list of locations matches nothing; it is no wildcard.
    EXPECT_FALSE(Queue().Contains(FundType::Gold, {}));
}

TEST_F(RewardsTest, AClaimedPackTellsItsListenerEvenWithoutRewards) {
    CountingListener listener;
    std::shared_ptr<RewardPack> pack = RewardPack::Create(nullptr, &listener);
    // The pack has no reward to pay, yet its listener must hear of the claim, so code waiting for
    // it isn't left hanging.
    pack->Claim();
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told[0], pack.get());
}

TEST_F(RewardsTest, ClaimInBackgroundGrantsEveryPackAndTheRegularBoxOfADoubleBox) {
    CountingListener listener;
    Wallet().cash = 0;
    Wallet().gold = 0;
    Rewards::CreateDoubleGiftBox({Currency(FundType::Cash, 1000, 1200)}, "giftbox_push", 0, &listener);
    Rewards::EnqueueCurrency(Currency(FundType::Gold, 7), "free_game_over", nullptr);
    Rewards::EnqueueSpins(3);

    Rewards::ClaimInBackground();

    // The regular box pays 1000 and the premium 1200 is lost. Both inner boxes know the listener,
    // but only one is claimed, so it is told once.
    EXPECT_EQ(Wallet().cash, 1000);
    EXPECT_EQ(Wallet().gold, 7);
    EXPECT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(Queue().Count(), 0);
    EXPECT_TRUE(PlayerDB::Rewards().rewardSequence.rewardPacks.empty());
}

TEST_F(RewardsTest, OnClickStartsTheEarnAnimationFromTheBalanceBeforeTheRewardClampedAtZero) {
    std::vector<std::int32_t> starts;
    // The test object is the key under which the handler is added and removed. The handler refers
    // to the local vector, so it has to be removed before the test ends.
    PlayerDB::OnEarnCurrency.Add(this,
                                 [&](FundType, std::int32_t from, engine::Vector3, float) { starts.push_back(from); });
    const auto reward = CurrencyReward::Create(Currency(FundType::Cash, 500), "free_game_over");
    // The balance already includes the reward when the animation starts: 800 - 500 gives a start
    // of 300. With 200 the result would be -300, which is raised to 0.
    Wallet().cash = 800;
    reward->OnClick({});
    Wallet().cash = 200;
    reward->OnClick({});
    PlayerDB::OnEarnCurrency.Remove(this);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{300, 0}));
}

TEST_F(RewardsTest, ClearLeavesANewEmptyQueueInTheRewardsRecord) {
    Rewards::EnqueueSpins(2);
    const std::uint64_t before = PlayerDB::Rewards().rewardSequence.generation;
    Rewards::Clear();
    // A changed generation marks the sequence as a new one, even where its contents alone would
    // not show it.
    EXPECT_NE(PlayerDB::Rewards().rewardSequence.generation, before);
    EXPECT_FALSE(Rewards::Exists());
}

TEST_F(RewardsTest, AReplacedRewardsRecordIsReadAgain) {
    Rewards::EnqueueSpins(2);
    ASSERT_EQ(Queue().Count(), 1);
    // The record is replaced behind the queue's back, so the next Current() must notice it and not
    // serve the packs it had read before.
    PlayerDB::Rewards().Reset();
    EXPECT_EQ(Queue().Count(), 0);
}

TEST_F(RewardsTest, TheRewardSequenceShowsEveryPackOnceAndLeavesAnEmptyQueue) {
    Wallet().cash = 0;
    Rewards::Enqueue(EmptyPack());
    Rewards::CreateDoubleGiftBox({Currency(FundType::Cash, 100, 300)}, "vs_game_over", 0, nullptr);
    Rewards::Enqueue(CashPack(20));

    const auto shown = testing_support::RunRewardSequence();

    // The empty pack is skipped, which leaves the prize box and the cash pack.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GiftBoxPack>(shown[0])->IsPrizeBox());
    // The pack was created with one reward, which is gone once the sequence has paid it.
    EXPECT_EQ(shown[1]->RewardsNum(), 0);
    // 100 from the regular box and 20 from the cash pack; the premium 300 is not paid.
    EXPECT_EQ(Wallet().cash, 120);
    EXPECT_FALSE(Rewards::Exists());
}

// An avatar catalogue of the ids 1 to 10.
class TenAvatars : public ProfileCatalogueServices {
    struct Picture : IAvatar {
        explicit Picture(std::int32_t id) : id(id) {}
        std::int32_t ID() const override { return id; }
        FundType Currency() const override { return FundType::Gold; }
        std::int32_t Price() const override { return 0; }
        std::int32_t id;
    };

public:
    std::shared_ptr<const IAvatar> GetAvatar(std::int32_t id) override {
        // An unknown id gets avatar 1 instead of null, so a caller recognises it only by comparing
        // the returned ID() with the one it asked for.
        return std::make_shared<Picture>(id >= 1 && id <= 10 ? id : 1);
    }
};

TEST_F(RewardsTest, AnAvatarRewardUnlocksACatalogueAvatarAndNothingForAnUnknownId) {
    TenAvatars catalogue;
    // The catalogue is declared first and so outlives its installation, which ends with this
    // scope.
    testing_support::ScopedService<ProfileCatalogueServices> installed{catalogue};
    testing_support::LogCapture log;

    AvatarReward::Create(7)->Claim();
    EXPECT_TRUE(PlayerDB::User().OwnedAvatar(7));
    EXPECT_EQ(PlayerDB::User().currentAvatarId, 7);

    AvatarReward::Create(44)->Claim();
    AvatarReward::Create(0)->Claim();
    EXPECT_FALSE(PlayerDB::User().OwnedAvatar(44));
    EXPECT_FALSE(PlayerDB::User().OwnedAvatar(0));
    // The fallback avatar 1 must not become the current one either.
    EXPECT_EQ(PlayerDB::User().currentAvatarId, 7);
    EXPECT_TRUE(log.Contains("avatar 44"));
}

} // namespace
