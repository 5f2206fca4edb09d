/*
 * Runs one whole race headless on a single track and checks which sounds the player's car and the
 * music source had along the way. The test steps the race and after each step hands the player's
 * car to a sampler, which folds what it sees into one record of flags and clip names. The
 * expectations read that record only after the race has ended and 120 further steps have run. The
 * flags can only go from false to true, so one sighting in any step is enough.
 */
#include "cars/controller/CarController.h"
#include "cars/controller/RaceState.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "presentation/audio/AudioController.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/Sound.h"
#include "presentation/sound/TireSounds.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sound_test {
namespace {

using Module::Cars::CarController;
using Module::Cars::GameRace;
using Module::Core::Phase;

// What the player's car sounds like in each stretch of a headless race.
struct Heard {
    bool layers = false;
    bool tyres = false;
    bool voiceAfterFinish = false;
    // A set, so one jingle sampled over many steps counts once, while a second, different clip
    // would raise the size to 2.
    std::set<std::string> jingles;
};

class RaceVoicesTest : public tools_test::FreshGame<> {
protected:
    static bool AnyLayerSounds(const Module::Audio::PlayerCarSounds& set) {
        for (const auto* layer : {&set.engineIdle, &set.off, &set.lowOn, &set.medOn, &set.highOn}) {
            if (layer->source && layer->source->IsPlaying()) {
                return true;
            }
        }
        return false;
    }
    static bool TyresSound(Module::Audio::PlayerCarSounds& set) {
        const auto* tyres = set.GetSceneObject().FindInChildren<Module::Audio::TireSounds>(true);
        // A tyre counts as sounding when either source slot is filled; unlike for the engine
        // layers, IsPlaying is not asked.
        return tyres != nullptr && (tyres->rollingSound || tyres->skidSound);
    }
    static std::string MusicClip() {
        const Module::Audio::AudioController* controller = Module::Audio::AudioController::Instance();
        const engine::AudioSource* music = controller ? controller->soundtrackSource.Get() : nullptr;
        // The empty string covers no controller, no source, a stopped source and no clip, so the
        // caller can test the prefix without null checks.
        return music != nullptr && music->IsPlaying() && music->Clip() != nullptr ? music->Clip()->Name() : "";
    }

    static void Listen(const GameRace& race, CarController& player, Heard& heard) {
        auto& sound = static_cast<Module::Audio::Sound&>(*player.sound);
        // The finished state is tested before the race phase, so a step in which the player is
        // already through never counts as racing sound, even if the phase is still START.
        if (player.State() == Module::Cars::RaceState::Finished) {
            heard.voiceAfterFinish = heard.voiceAfterFinish || sound.soundModule != nullptr ||
                                     !player.GetSceneObject().FindAllInChildren<engine::AudioSource>(true).empty();
        } else if (race.GamePhase() == Phase::START && sound.soundModule != nullptr) {
            auto& set = static_cast<Module::Audio::PlayerCarSounds&>(*sound.soundModule);
            heard.layers = heard.layers || AnyLayerSounds(set);
            heard.tyres = heard.tyres || TyresSound(set);
        }
        // Stands outside the branches above because the player can be finished in the same step.
        // The prefix keeps other music out of the set.
        if (race.GamePhase() == Phase::FINISH && MusicClip().starts_with("Ingame_")) {
            heard.jingles.insert(MusicClip());
        }
    }
};

TEST_F(RaceVoicesTest, ARaceSoundsItsEngineAndTyresThenTheJingleAndNoCarVoiceOnceThePlayerFinished) {
    PlayerDB::Settings().sfx = true;
    PlayerDB::Settings().music = true;
    Module::Cars::GameRaceSetup setup;
    setup.track = "VellmarRidge";
    GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    Heard heard;
    // The limit on race time ends the loop for a race that never finishes; the assertion after it
    // then reports the failure.
    while (!race.Finished() && race.Time() < 600.0f) {
        race.Step();
        if (CarController* player = race.DrivingCar(0)) {
            Listen(race, *player, heard);
        }
    }
    ASSERT_TRUE(race.Finished());
    for (int frame = 0; frame < 120; ++frame) {
        race.Step();
        if (CarController* player = race.DrivingCar(0)) {
            Listen(race, *player, heard);
        }
    }
    EXPECT_TRUE(heard.layers) << "the engine's layers while racing";
    EXPECT_TRUE(heard.tyres) << "the tyres while racing";
    ASSERT_EQ(heard.jingles.size(), 1u) << "one jingle at the finish";
    const std::string jingle = *heard.jingles.begin();
    EXPECT_TRUE(jingle == "Ingame_YouLost" || jingle.starts_with("Ingame_YouWin")) << jingle;
    EXPECT_FALSE(heard.voiceAfterFinish) << "no voice of the player's car once it finished";
}

} // namespace
} // namespace sound_test
