#pragma once

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/EventData.h"
#include "data/records/PlayerGameData.h"
#include "data/services/AdServices.h"
#include "data/services/LeaderboardServices.h"
#include "modes/GameModeClasses.h"
#include "modes/ModesFixture.h"
#include "modes/events/Event.h"
#include "modes/events/EventsGameMode.h"
#include "modes/leaderboards/LeaderboardRules.h"
#include "race/flow/ChapterDB.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameTypeAssets.h"
#include "support/ScopedService.h"

#include <cstdint>
#include <string>

namespace events_test {

// The events mode with its race steps open to the tests.
class TestEvents : public Module::Core::EventsGameMode {
public:
    using EventsGameMode::FINISH;
    using EventsGameMode::OnFinish;
    using EventsGameMode::SetGameRewards;
};

// Every advert placement may be shown while active.
class ShowingAds : public AdServices {
public:
    bool Exists() override { return true; }
    bool IsActive(AdPlacement, AdType) override { return active; }

    bool active = true;
};

// The content's events mode in the mode database and an event of the test's own, not in any layout.
class EventsModeFixture : public modes_test::ModesFixture {
protected:
    void SetUp() override {
        ModesFixture::SetUp();
        Module::Core::GameModeClasses::Register<TestEvents>(Module::Core::EventsGameMode::TypeName);
        events = static_cast<TestEvents*>(Module::Core::EventsGameMode::GetInstance());
        ASSERT_NE(events, nullptr);
        savedCashMultiplier = Specs().cashMultiplier;
    }
    void TearDown() override {
        Specs().cashMultiplier = savedCashMultiplier;
        ModesFixture::TearDown();
    }

    // The classic group's price multiplier at level 0.
    static Module::Cars::CarSpecs& Specs() {
        return const_cast<Module::Cars::CarSpecs&>(Module::Cars::CarDB::GetSpecs(Module::Cars::CarGroup::CLASSIC));
    }

    // The event of the slot with that many races of the race type, for the classic group, started as the events
    // menu starts it.
    Module::Core::Event& StartEvent(EventSlotType slot, const char* gameType, int races) {
        ev.id = EventId;
        ev.slotType = slot;
        ev.carGroup = Module::Cars::CarGroup::CLASSIC;
        ev.lifetime = Lifetime;
        ev.gameType = Module::Core::GameTypeAssets::Load(gameType);
        ev.races.assign(static_cast<std::size_t>(races), {});
        for (Module::Core::EventRace& race : ev.races) {
            race.raceTrack = Module::Chapters::ChapterDB::GetChapterVariantById(TrackId);
            race.gameType = ev.gameType;
        }
        EXPECT_TRUE(Module::Core::EventsGameMode::Create(&ev));
        return ev;
    }
    // The races already recorded in the event's record.
    void Record(int races, std::int32_t score = 1) {
        for (int race = 0; race < races; ++race) {
            PlayerDB::Games().SaveEvent(ev.id, race, PlayerCar().id, score, ev.GetScoreType());
        }
    }
    static const Module::Cars::Car& PlayerCar() { return *Module::Core::RacerPlayer::Current().car; }

    static constexpr std::int32_t EventId = 901;
    static constexpr std::int32_t Lifetime = 86400;
    static constexpr int TrackId = 1040;

    TestEvents* events = nullptr;
    Module::Core::Event ev;
    int savedCashMultiplier = 0;
    Module::Core::LeaderboardRules rules;
    testing_support::ScopedService<LeaderboardServices> installedRules{rules};
};

} // namespace events_test
