/*
 * Runs whole races on four tracks and checks that the race soundtrack is playing at the start and
 * still playing two seconds later. A race is stepped frame by frame until its start phase, and the
 * moment its level came up is noted on the way. That moment has to lie beyond the half-second
 * fade, or the run would not cover the case it is meant for.
 */
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "presentation/audio/AudioController.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"
#include "ui/menus/IngameAssets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Module::Cars::GameRace;
using Module::Core::Phase;

using RaceMusicTest = tools_test::FreshGame<>;

// The volume is compared exactly, so a fade still under way counts as not playing. A missing
// controller or source gives false.
bool RaceSoundtrackPlays() {
    const Module::Audio::AudioController* controller = Module::Audio::AudioController::Instance();
    const engine::AudioSource* music = controller != nullptr ? controller->soundtrackSource.Get() : nullptr;
    return music != nullptr && music->IsPlaying() && music->Volume() == 1.0f &&
           music->Clip() == Module::UI::IngameAssets::Instance().audio.soundtrack.Get();
}

// The phase is sampled once a step and could have moved past LEVEL_LOADED by then, so the later
// phases count as well.
bool LevelUp(Phase phase) {
    return phase == Phase::LEVEL_LOADED || phase == Phase::COUNT_DOWN || phase == Phase::START;
}

// The level's load waits seconds of game time before the scene comes up, far longer than the menu music's fade.
TEST_F(RaceMusicTest, EveryTrackRacesToItsSoundtrackAfterALevelLoadLongerThanTheFade) {
    PlayerDB::Settings().music = true;
    for (const char* track : {"DuskholmRallycross", "OstenRing", "FrostvanePass", "VellmarRidge"}) {
        Module::Cars::GameRaceSetup setup;
        setup.track = track;
        GameRace race;
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
        std::optional<float> loaded;
        // The limit of 30 seconds of game time ends the loop if the race never starts.
        while (race.GamePhase() != Phase::START && race.Time() < 30.0f) {
            race.Step();
            if (!loaded && LevelUp(race.GamePhase())) {
                loaded = race.Time();
            }
        }
        ASSERT_TRUE(loaded.has_value()) << track;
        EXPECT_GT(*loaded, 0.5f) << track << ": the load outlasts the fade";
        EXPECT_TRUE(RaceSoundtrackPlays()) << track << " at the start";
        // At 60 frames a second this is two seconds, enough for a late fade or stop to show.
        for (int frame = 0; frame < 120; ++frame) {
            race.Step();
        }
        EXPECT_TRUE(RaceSoundtrackPlays()) << track << " two seconds into the race";
    }
}

} // namespace
