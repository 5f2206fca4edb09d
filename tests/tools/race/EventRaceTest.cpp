#include "data/PlayerDB.h"
#include "data/records/EventData.h"
#include "data/records/PlayerGameData.h"
#include "data/services/AdServices.h"
#include "foundation/time/UTCTime.h"
#include "game/BootGame.h"
#include "modes/events/EventsGameMode.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "race/types/RaceResult.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;

namespace {

// The first layout's three-race championship for the GRC group, and its one-race rallycross.
constexpr std::int32_t Championship = 102;
constexpr std::int32_t Rallycross = 109;
// A GRC car upgraded in full leads the event's generated board; a rallycross car for the rallycross.
constexpr std::int32_t GrcCar = 500005;
constexpr std::int32_t RallycrossCar = 10001;
constexpr int TopLevel = 3;
// A day into the first layout's run.
constexpr std::int64_t DayAfterStart = 86400;

// The premium box's advert may be shown; the shutdown takes it out.
class ShowingAds : public AdServices {
public:
    bool Exists() override { return true; }
    bool IsActive(AdPlacement, AdType) override { return true; }
};

class EventRaceTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        AfterBoot();
    }
    void AfterBoot() {
        UTCTime::SetTime(Module::Core::EventsGameMode::EventModeStartDate() + DayAfterStart);
        AdServices::Install(&ads);
    }
    // The event's next race as the events menus start it, to the menus after its rewards; then the game is shut
    // down and booted again on the saved data.
    void RaceAndReload(std::int32_t eventId, std::int32_t carId, bool autopilot = true) {
        {
            GameRace race;
            GameRaceSetup setup;
            setup.timedEvent = GameRaceSetup::TimedEvent{eventId, std::nullopt};
            setup.carId = carId;
            setup.carLevel = TopLevel;
            setup.autopilot = autopilot;
            std::string error;
            ASSERT_TRUE(race.Start(setup, error)) << error;
            ASSERT_TRUE(race.RunToFinish());
            result = race.Outcome()->result;
            packs = tools_test::QueuedPacks();
            tools_test::LeaveToRewards(race);
        }
        tools_test::SaveAndBootAgain();
        AfterBoot();
    }
    static const EventData* Record(std::int32_t eventId) { return PlayerDB::Games().GetEventData(eventId); }

    ShowingAds ads;
    Module::Core::RaceResult result = Module::Core::RaceResult::Draw;
    std::vector<std::shared_ptr<Module::Core::RewardPack>> packs;
};

TEST_F(EventRaceTest, AThreeRaceChampionshipEndsInADoubleGiftBoxAndItsRank) {
    for (int race = 0; race < 3; ++race) {
        RaceAndReload(Championship, GrcCar);
        const EventData* record = Record(Championship);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->RaceInd(), race + 1) << "the race is in the saved record";
        EXPECT_TRUE(record->board.has_value());
    }
    const EventData* record = Record(Championship);
    ASSERT_EQ(record->ranks.size(), 1u) << "the final rank is saved";
    EXPECT_GE(record->ranks.front(), 1);
    EXPECT_TRUE(std::any_of(packs.begin(), packs.end(), [](const auto& pack) {
        return std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(pack) != nullptr;
    }));
}

// The packs hold the event's prize box.
bool PaysAPrize(const std::vector<std::shared_ptr<Module::Core::RewardPack>>& packs) {
    return std::any_of(packs.begin(), packs.end(), [](const auto& pack) {
        return std::dynamic_pointer_cast<Module::Core::GiftBoxPack>(pack) != nullptr ||
               std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(pack) != nullptr;
    });
}

TEST_F(EventRaceTest, ARallycrossRaceLostStandingIsRacedAgainAndThenWonOnTheAutopilot) {
    RaceAndReload(Rallycross, RallycrossCar, false);
    EXPECT_EQ(result, Module::Core::RaceResult::Lost);
    const EventData* record = Record(Rallycross);
    EXPECT_TRUE(record == nullptr || record->RaceInd() == 0) << "a lost race is not recorded";
    EXPECT_FALSE(PaysAPrize(packs));

    // The same race again, on the autopilot: won, recorded, ranked and paid.
    RaceAndReload(Rallycross, RallycrossCar);
    EXPECT_EQ(result, Module::Core::RaceResult::Win);
    record = Record(Rallycross);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->RaceInd(), 1);
    EXPECT_EQ(record->ranks, std::vector<std::int32_t>{1});
    EXPECT_TRUE(PaysAPrize(packs));
}

} // namespace
