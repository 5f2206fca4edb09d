/*
 * Drives the live audio controller through the events the game raises and reads the result from
 * the music source and the mixer. Volume, soundtrack, phase, pause and ad changes arrive as static
 * events, while turbo, podium and finish sounds are called on the controller. The music source
 * shows which clip plays and how loud, and the group volumes show which mix is in force. Mix
 * changes take effect over frames, so the tests run a short time before reading a group.
 */
#include "presentation/audio/AudioController.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/GameFrame.h"
#include "engine/tween/Tweens.h"
#include "modes/TestGameMode.h"
#include "modes/services/ModesStoreServices.h"
#include "race/flow/GameManager.h"
#include "tools/race/GameRaceFixture.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAssets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Module::Audio::AudioController;
using Module::Core::GameManager;
using Module::Core::Phase;

// A booted game with its game manager, whose "Audio" child holds the live controller, started by a first frame.
class AudioControllerTest : public tools_test::FreshGame<> {
protected:
    // The settings are written before the game manager is created, so the controller starts on
    // known values. Its start needs a frame, which RunSeconds gives even for zero seconds.
    void SetUp() override {
        FreshGame::SetUp();
        PlayerDB::Settings().music = true;
        PlayerDB::Settings().sfx = true;
        PlayerDB::Settings().volume = 55;
        GameManager::Init();
        RunSeconds(0.0f);
        ASSERT_NE(AudioController::Instance(), nullptr);
    }

    void TearDown() override {
        // The podium test creates a game mode, and this static pointer would otherwise carry it
        // into the next test.
        Module::Core::GameMode::current = nullptr;
        FreshGame::TearDown();
    }

    static AudioController& Controller() { return *AudioController::Instance(); }
    static engine::AudioSource& Music() { return *Controller().soundtrackSource; }
    static engine::AudioMixer& Mixer() { return *engine::Resources::Load<engine::AudioMixer>("UIMixer"); }
    // The group is dereferenced unchecked, so the name must exist in the mixer.
    static float Group(const char* name) { return Mixer().GroupVolume(*Mixer().FindGroup(name)); }
    static float MasterVolume() {
        float value = 0.0f;
        EXPECT_TRUE(Mixer().GetFloat(AudioController::MasterVolumeName, value));
        return value;
    }
    // At least one frame.
    static void RunSeconds(float seconds) { engine::GameFrame::Run(std::max(1, engine::GameFrame::In(seconds))); }
    // The phase is stored before the event goes out, so a listener that reads it from the manager
    // sees the same phase as its argument.
    static void ChangePhase(Phase phase) {
        GameManager::Self()->phase = phase;
        GameManager::OnGamePhaseChanged.Invoke(phase);
    }
    static std::string ClipName(const engine::AudioSource& source) {
        return source.Clip() != nullptr ? source.Clip()->Name() : std::string();
    }
};

TEST_F(AudioControllerTest, TheVolumeSettingSetsTheMasterVolumeInDecibelsAndZeroStopsTheMusic) {
    struct Case {
        float volume;
        float decibels;
        bool playing;
    };
    // Above zero the level is -20 + 28 * volume with the volume held between 0 and 1: 0.01 gives
    // -19.72, 0.55 gives -4.6, and 1.5 counts as 1 and gives 8. Exactly zero is a case of its own,
    // with -25, muted and the music stopped. The -0.1 row clamps to the -20 end without being
    // muted. Zero comes first, so the second row also shows that the music starts again.
    for (const Case& row : {Case{0.0f, -25.0f, false}, Case{0.01f, -19.72f, true}, Case{0.55f, -4.6f, true},
                            Case{1.0f, 8.0f, true}, Case{1.5f, 8.0f, true}, Case{-0.1f, -20.0f, true}}) {
        PlayerDB::OnVolumeChanged.Invoke(row.volume);
        EXPECT_NEAR(MasterVolume(), row.decibels, 1e-4f) << row.volume;
        EXPECT_EQ(Music().IsPlaying(), row.playing) << row.volume;
        EXPECT_EQ(Controller().muted, row.volume == 0.0f) << row.volume;
    }
}

TEST_F(AudioControllerTest, TheStartAppliesTheSettingsAndTheMenuSoundtrackPlays) {
    // The stored setting of 55 is a percentage and reaches the mixer as 0.55, hence -20 + 28 *
    // 0.55 = -4.6.
    EXPECT_NEAR(MasterVolume(), -4.6f, 1e-4f);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Music().Clip(), Module::UI::MenuAssets::Instance().audio.soundtrack.Get());
    EXPECT_TRUE(Music().Loop());
}

TEST_F(AudioControllerTest, PhasesMoveTheMusicFromTheMenusThroughTheRaceAndBackAndMusicOffKeepsItSilent) {
    // Both names are taken up front because the source swaps its clip during the race, and the
    // menu's name is needed at the end to tell that it came back.
    const std::string menu = ClipName(Music());
    const std::string race = Module::UI::IngameAssets::Instance().audio.soundtrack->Name();
    for (const bool music : {true, false}) {
        PlayerDB::Settings().music = music;
        PlayerDB::OnSoundtrackStateChanged.Invoke(music);
        ChangePhase(Phase::MAIN_MENU);
        EXPECT_EQ(Music().IsPlaying(), music);
        ChangePhase(Phase::LEVEL_LOADING);
        // A quarter of a second lands inside the fade, so the volume must be strictly between its
        // ends. The 0.3 seconds that follow bring the total to 0.55, past the end of the fade.
        RunSeconds(0.25f);
        if (music) {
            EXPECT_GT(Music().Volume(), 0.0f) << "the fade-out is under way";
            EXPECT_LT(Music().Volume(), 1.0f);
        }
        RunSeconds(0.3f);
        EXPECT_EQ(Music().IsPlaying(), music);
        if (music) {
            EXPECT_EQ(ClipName(Music()), race) << "the race soundtrack starts when the fade ends";
        }
        ChangePhase(Phase::LEVEL_LOADED);
        EXPECT_EQ(Music().IsPlaying(), music) << "the race soundtrack goes on once the level is up";
        // This holds with music off too: the fade must not leave the source turned down for
        // whatever plays next.
        EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
        ChangePhase(Phase::FINISH);
        RunSeconds(0.05f);
        EXPECT_FLOAT_EQ(Group("Engine"), -12.0f) << "the game-over mix, music or not";
        EXPECT_FLOAT_EQ(Group("Tires"), -12.0f);
        ChangePhase(Phase::GAME_OVER_REWARDS);
        RunSeconds(0.05f);
        EXPECT_FLOAT_EQ(Group("Engine"), 0.0f);
        EXPECT_EQ(Music().IsPlaying(), music);
        if (music) {
            EXPECT_EQ(ClipName(Music()), menu);
        }
    }
}

TEST_F(AudioControllerTest, TheRacePlaysItsSoundtrackAtFullVolumeHoweverLongTheLevelTookToLoad) {
    struct Case {
        float loadSeconds;
        // The level's load kills every tween before the level is up, a fade still running included.
        bool tweensKilled;
    };
    const engine::AudioClip* race = Module::UI::IngameAssets::Instance().audio.soundtrack.Get();
    // The rows put the end of the load on either side of the fade. At 0.2 seconds the fade is
    // still running, and in the second row it is killed, so its ending can never start the race
    // soundtrack and the loaded phase has to do so. At 0.6 and 3.5 seconds the fade has ended
    // before the level is up.
    for (const Case& row : {Case{0.2f, false}, Case{0.2f, true}, Case{0.6f, false}, Case{3.5f, true}}) {
        ChangePhase(Phase::MAIN_MENU);
        ChangePhase(Phase::LEVEL_LOADING);
        RunSeconds(row.loadSeconds);
        if (row.tweensKilled) {
            engine::Tweens::KillAll();
        }
        ChangePhase(Phase::LEVEL_LOADED);
        // The first pass runs a single frame and the second half a second more, long enough for a
        // leftover fade to pull the volume down or swap the clip.
        for (const float later : {0.0f, 0.5f}) {
            RunSeconds(later);
            EXPECT_TRUE(Music().IsPlaying()) << row.loadSeconds << " s, " << later << " s later";
            EXPECT_EQ(Music().Clip(), race) << row.loadSeconds << " s, " << later << " s later";
            EXPECT_FLOAT_EQ(Music().Volume(), 1.0f) << row.loadSeconds << " s, " << later << " s later";
        }
    }
}

TEST_F(AudioControllerTest, EachTurboLevelHasItsSnapshotAndLevelsBeyondTheFourChangeNothing) {
    // Levels 0 to 3 raise the engine by 1 + level and lower the music by 3 + level, so level 3
    // gives 4 and -6. Level 4 has no snapshot and must leave those values standing, which is why
    // the levels run upwards. The five-second duration keeps a timed return out of the readings.
    for (int level = 0; level <= 4; ++level) {
        Controller().OnTurboExplode(level, 5.0f);
        RunSeconds(0.05f);
        const bool known = level < AudioController::TurboLevels;
        EXPECT_FLOAT_EQ(Group("Engine"), known ? 1.0f + static_cast<float>(level) : 4.0f) << level;
        EXPECT_FLOAT_EQ(Group("Music"), known ? -3.0f - static_cast<float>(level) : -6.0f) << level;
    }
}

TEST_F(AudioControllerTest, ATwoSecondTurboHoldsItsMixTwoSecondsAndReturnsOverTwoPointFour) {
    Controller().OnTurboExplode(3, 2.0f);
    RunSeconds(1.95f);
    EXPECT_FLOAT_EQ(Group("Engine"), 4.0f);
    // This read falls 3.2 seconds after the start: two seconds held, then 1.2 of the 2.4 seconds
    // back, so the engine is half way from 4 to 0. The next 1.25 seconds reach 4.45, just past the
    // end at 4.4.
    RunSeconds(0.05f + 1.2f);
    EXPECT_NEAR(Group("Engine"), 2.0f, 0.15f) << "half way back";
    RunSeconds(1.25f);
    EXPECT_FLOAT_EQ(Group("Engine"), 0.0f);
}

TEST_F(AudioControllerTest, TheTurboEndReturnsOverOneSecondInsteadOfTheTimedReturn) {
    Controller().OnTurboExplode(3, 2.0f);
    RunSeconds(0.5f);
    Controller().OnTurboEnd();
    RunSeconds(1.05f);
    EXPECT_FLOAT_EQ(Group("Engine"), 0.0f);
    // The clock passes from 1.55 to 2.55 seconds, across the two-second mark where the timed
    // return would have begun.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Group("Engine"), 0.0f) << "no second return after the turbo's duration";
}

TEST_F(AudioControllerTest, AnAdSilencesTheMixAndItsCloseAppliesTheSettingsAgainOneFrameLaterWithMusicOff) {
    PlayerDB::Settings().music = false;
    PlayerDB::OnSoundtrackStateChanged.Invoke(false);
    ASSERT_FALSE(Music().IsPlaying());
    Module::Core::ModesStoreServices::OnAdShowStateChanged.Invoke(true);
    RunSeconds(0.05f);
    EXPECT_FLOAT_EQ(Group("Music"), -80.0f);
    EXPECT_FLOAT_EQ(Group("SFX"), -80.0f);
    // The settings would give -4.6 again, so a different value is planted to make the moment they
    // are reapplied visible.
    Mixer().SetFloat(AudioController::MasterVolumeName, 3.0f);
    Module::Core::ModesStoreServices::OnAdShowStateChanged.Invoke(false);
    EXPECT_FLOAT_EQ(MasterVolume(), 3.0f) << "not before the next frame";
    RunSeconds(0.05f);
    EXPECT_FLOAT_EQ(Group("SFX"), 0.0f);
    EXPECT_NEAR(MasterVolume(), -4.6f, 1e-4f);
    // Reapplying the settings after the ad must respect that music is off and not simply resume
    // the source.
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(AudioControllerTest, ASecondPodiumMusicReplacesTheFirstSoTheyNeverOverlap) {
    Module::Core::TestGameMode::Create();
    Controller().PodiumMusic();
    engine::AudioSource* first = Controller().podiumInstance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(ClipName(*first), "Ingame_PodiumMusic");
    // The pointer kept in first is not used after this call, since the instance it refers to is
    // replaced.
    Controller().PodiumMusic();
    RunSeconds(0.05f);
    EXPECT_FLOAT_EQ(Group("SFX"), -18.0f);
    int playing = 0;
    // The whole scene is searched because podiumInstance refers only to the newest source and
    // would not reveal an older one still playing.
    for (const engine::AudioSource* source : engine::SceneObject::FindObjectsOfType<engine::AudioSource>()) {
        playing += ClipName(*source) == "Ingame_PodiumMusic" && source->IsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 1);
    ChangePhase(Phase::LOAD_MENU);
    RunSeconds(0.05f);
    EXPECT_EQ(Controller().podiumInstance.Get(), nullptr);
}

TEST_F(AudioControllerTest, AWonRaceEndsWithOneOfThreeJinglesAndALostOneWithTheLosingJingle) {
    // The jingle is picked at random; the fixed seed makes the thirty picks repeatable, so hearing
    // the full set of three does not depend on the run.
    engine::Random::SeedSimulation(7);
    std::set<std::string> heard;
    for (int race = 0; race < 30; ++race) {
        Controller().PlayFinishAudio(true);
        heard.insert(ClipName(Music()));
        EXPECT_FALSE(Music().Loop());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Ingame_YouWin", "Ingame_YouWin2", "Ingame_YouWin3"}));
    Controller().PlayFinishAudio(false);
    EXPECT_EQ(ClipName(Music()), "Ingame_YouLost");
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(AudioControllerTest, PausingTakesThePausedMixAndResumingTheDefault) {
    // Pausing silences the effects at -80 but only lowers the music to -8, so it stays audible.
    GameManager::OnGamePaused.Invoke(true);
    RunSeconds(0.05f);
    EXPECT_FLOAT_EQ(Group("SFX"), -80.0f);
    EXPECT_FLOAT_EQ(Group("Music"), -8.0f);
    GameManager::OnGamePaused.Invoke(false);
    RunSeconds(0.05f);
    EXPECT_FLOAT_EQ(Group("SFX"), 0.0f);
}

} // namespace
