#include "data/records/Sku.h"
#include "data/settings/DefaultSettings.h"
#include "modes/GameMode.h"
#include "modes/IRankingMenu.h"
#include "modes/career/CareerEvent.h"
#include "modes/career/CareerFixture.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesProgressionServices.h"
#include "modes/services/ModesStoreServices.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceStoreServices.h"
#include "race/types/GameType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Module::Core::CareerGameMode;
using Module::Core::CareerSeason;
using Module::Core::RaceResult;
using Module::Core::Rewards;

namespace {

// The ranking menu stays open for the frames it is given.
class OpenRanking : public Module::Core::IRankingMenu {
public:
    // The task finishes at once with this menu; how long it then counts as open is decided by
    // IsAlive.
    engine::Task<IRankingMenu*> OpenForCurrentRace() override {
        ++opened;
        co_return this;
    }
    // Each question uses up one frame: starting from 3 it answers true three times and then false.
    // The method is const, which is why the counter is mutable.
    bool IsAlive() const override { return framesOpen-- > 0; }

    int opened = 0;
    mutable int framesOpen = 3;
};

// The progression menus as the career mode drives them: what was shown, in order.
class RecordingMenus : public Module::Core::ModesProgressionServices {
public:
    Module::Core::IRankingMenu* RankingMenu(const engine::Prefab&) override { return &ranking; }
    // The flags become suffixes of the recorded text, so one comparison checks both the order and
    // the flags. The listener is told at once that the sequence is over, so the mode can go on
    // without waiting for a real menu.
    void OpenForCareer(Module::Core::IRewardSequenceListener& listener, bool levelUp, bool seasonCompleted) override {
        shown.push_back(std::string("rewards") + (levelUp ? " level-up" : "") + (seasonCompleted ? " season" : ""));
        listener.OnRewardSequenceFinish();
    }
    // The details open at the race the mode has taken.
    void ShowEventDetailMenu() override {
        shown.push_back("event details at race " + std::to_string(Module::Core::GameMode::Current()->raceIndex));
    }
    void ShowCareerMenu() override { shown.push_back("career"); }
    void OpenSeasonComplete() override { shown.push_back("season bonus spins"); }

    OpenRanking ranking;
    std::vector<std::string> shown;
};

// A product the store may offer.
class OfferedSku : public Sku {
public:
    SkuType GetSkuType() const override { return SkuType::CarBundle; }
};

// The store with one car bundle to offer, counting the offers made.
class OfferingStore : public Module::Core::RaceStoreServices {
public:
    // Offers the same bundle whatever group is asked for, and notes the group so that a test can
    // tell whether a group offer was sought at all.
    std::vector<Sku*> GetCarBundleOffers(Module::Cars::CarGroup group) override {
        groups.push_back(group);
        return {&bundle};
    }
    void MakeOffer(Sku& product) override { offered.push_back(product.id); }

    OfferedSku bundle;
    std::vector<Module::Cars::CarGroup> groups;
    std::vector<std::string> offered;
};

// The store's welcome bundle.
class WelcomeStore : public Module::Core::ModesStoreServices {
public:
    Sku* GetWelcomeBundleOffer() override { return &bundle; }
    OfferedSku bundle;
};

class CareerPayTest : public career_test::CareerFixture {
protected:
    CareerSeason& Season() { return FirstSeason(); }

    // The event with the rewards, started at its race.
    void Start(int eventIndex, int raceIndex, std::vector<Currency> rewards) {
        // The list is taken by value and moved, so the shared pay list is copied for each call and
        // stays unchanged.
        Season().GetEvent(eventIndex)->rewards = std::move(rewards);
        StartEvent(eventIndex, raceIndex);
    }
    // The event won at the rank and paid.
    void CompleteAt(int rank) {
        // Must come before SetGameRewards, which pays nothing for an event that is not completed.
        Season().GetEventData(mode->eventIndex)->completed = true;
        mode->SetPlayerRank(rank);
        mode->SetGameRewards();
    }
    // The amounts of the queue's last pack, of its regular box for a double gift box.
    static std::vector<std::int32_t> LastPaid() {
        // Calling back() on an empty queue would be undefined, so an unpaid event gives an empty
        // list.
        if (Rewards::Current().Count() == 0) {
            return {};
        }
        std::shared_ptr<Module::Core::RewardPack> pack = Rewards::Current().Packs().back();
        // A double gift box keeps its normal contents in a box of its own, so the amounts are read
        // from there.
        if (auto box = std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(pack)) {
            pack = box->regular;
        }
        std::vector<std::int32_t> amounts;
        for (const auto& reward : pack->rewards.value_or(std::vector<std::shared_ptr<Module::Core::Reward>>{})) {
            // Rewards that are not currency are left out; the amounts keep the order of the pack.
            if (auto currency = std::dynamic_pointer_cast<Module::Core::CurrencyReward>(reward)) {
                amounts.push_back(currency->currency.value);
            }
        }
        return amounts;
    }

    const std::vector<Currency> pay{{FundType::Cash, 1000}, {FundType::Gold, 10}, {FundType::Credits, 2}};
    RecordingMenus menus;
    testing_support::ScopedService<Module::Core::ModesProgressionServices> installedMenus{menus};
    OfferingStore store;
    testing_support::ScopedService<Module::Core::RaceStoreServices> installedStore{store};
    WelcomeStore welcome;
    testing_support::ScopedService<Module::Core::ModesStoreServices> installedWelcome{welcome};
};

TEST_F(CareerPayTest, AChampionshipBelowFirstPaysTheContentsAmountsAtItsRate) {
    // Rank 2 pays 0.8 of cash and gold, 1000 to 800 and 10 to 8, and rank 4 pays 0.7; the credits
    // stay at 2. The cash percentage counts only for first place: with 1.5, rank 1 gets 1500, but
    // rank 2 still gets 800 and not 1200.
    const struct {
        float cashPercent;
        int rank;
        std::vector<std::int32_t> paid;
    } cases[] = {{1.0f, 2, {800, 8, 2}}, {1.0f, 4, {700, 7, 2}}, {1.5f, 2, {800, 8, 2}}, {1.5f, 1, {1500, 10, 2}}};
    for (const auto& c : cases) {
        Games().careerGames.clear();
        // The queue is emptied along with the records, so LastPaid cannot pick up a pack from the
        // case before.
        Rewards::Clear();
        DefaultSettings::Instance().careerCashPercent = c.cashPercent;
        Start(ChampionshipEvent, 2, pay);
        CompleteAt(c.rank);
        EXPECT_EQ(LastPaid(), c.paid) << c.cashPercent << " at rank " << c.rank;
    }
}

TEST_F(CareerPayTest, OnlyAChampionshipPaysBelowFirstAndNothingIsPaidBeforeTheEventIsWon) {
    Start(RallycrossEvent, 2, pay);
    CompleteAt(2);
    EXPECT_EQ(Rewards::Current().Count(), 0);
    Games().careerGames.clear();
    Start(ChampionshipEvent, 1, pay);
    // CompleteAt is not used here because it would mark the event as completed, the very condition
    // that must be missing.
    mode->SetPlayerRank(1);
    mode->SetGameRewards();
    EXPECT_EQ(Rewards::Current().Count(), 0) << "the event is not complete";
}

TEST_F(CareerPayTest, AWonRaceBeforeTheLastShowsItsRankingAndThenTheNextRace) {
    Start(RallycrossEvent, 0, pay);
    mode->raceResult = RaceResult::Win;
    // One recorded race makes race 1 the next one, the index expected in the event details.
    Season().GetEventData(RallycrossEvent)->races.resize(1);
    mode->GAME_OVER_REWARDS();
    EXPECT_EQ(menus.ranking.opened, 1);
    EXPECT_TRUE(menus.shown.empty()) << "the ranking is still open";
    // Five frames are enough to outlast the ranking's three open answers, after which the mode may
    // go on.
    RunFrames(5);
    EXPECT_EQ(menus.shown, (std::vector<std::string>{"event details at race 1"}));
}

TEST_F(CareerPayTest, ALostTimeTrialRaceGoesBackToTheSameRace) {
    Start(TimeTrialEvent, 0, pay);
    mode->raceResult = RaceResult::Lost;
    // Nothing waits on this path, so the menus are checked without running a frame.
    mode->GAME_OVER_REWARDS();
    EXPECT_EQ(menus.ranking.opened, 0);
    EXPECT_EQ(menus.shown, (std::vector<std::string>{"event details at race 0"}));
}

TEST_F(CareerPayTest, AWonEventClearsItsRecordAndReturnsToTheCareerMenu) {
    Start(ChampionshipEvent, 2, pay);
    ASSERT_TRUE(mode->IsLastRace());
    mode->SetIsWinner(true);
    CompleteAt(1);
    // The gained experience goes with the level-up flag expected below.
    mode->totalGainedXP = 40;
    mode->GAME_OVER_REWARDS();
    RunFrames(3);
    EXPECT_EQ(menus.shown, (std::vector<std::string>{"rewards level-up", "career"}));
    EXPECT_TRUE(Season().GetEventData(ChampionshipEvent)->completed);
    // Clearing drops the races but must keep the completed flag, or the event would count as
    // unplayed.
    EXPECT_TRUE(Season().GetEventData(ChampionshipEvent)->races.empty()) << "cleared to its completed form";
}

TEST_F(CareerPayTest, TheSeasonsLastEventQueuesItsPrizesAndOffersACarWithoutTheCover) {
    const int last = Season().GetEventsNum() - 1;
    for (int index = 0; index < last; ++index) {
        Season().PrepareEvent(index);
        Season().GetEventData(index)->completed = true;
    }
    store.bundle.id = "bundle_grc";
    Start(last, 2, pay);
    mode->SetIsWinner(true);
    CompleteAt(1);
    // No race is finished through OnFinish here, so the season's completion is worked out by hand,
    // after its last event has been marked.
    Games().CheckCareerSeasonComplete(Season());
    ASSERT_TRUE(Season().IsCompleted());
    mode->GAME_OVER_REWARDS();
    EXPECT_EQ(menus.shown, (std::vector<std::string>{"rewards season", "season bonus spins"}));
    EXPECT_EQ(store.offered, (std::vector<std::string>{"bundle_grc"})) << "offered at once, no frames waited";
    EXPECT_EQ(store.groups, (std::vector<Module::Cars::CarGroup>{Module::Cars::CarGroup::GRC}));
    const auto& queued = Games().seasonJackpotRewards;
    // The queued prizes are copied into a vector so that they can be compared with the season's
    // own list, order included.
    EXPECT_EQ(std::vector<JackpotReward>(queued.begin(), queued.end()), Season().jackpotRewards);
}

TEST_F(CareerPayTest, TheFirstSeasonsThirdEventOffersTheWelcomeBundle) {
    welcome.bundle.id = "welcome";
    Start(DriftEvent, 2, pay);
    mode->SetIsWinner(true);
    CompleteAt(1);
    mode->GAME_OVER_REWARDS();
    // Unlike the offer at the season's end, this one is checked only after frames have run.
    RunFrames(30);
    EXPECT_EQ(store.offered, (std::vector<std::string>{"welcome"}));
    // An empty list shows that the store was not even asked for a group's bundles.
    EXPECT_TRUE(store.groups.empty()) << "no car of a group is offered";
    EXPECT_EQ(menus.shown.back(), "career");
}

} // namespace
