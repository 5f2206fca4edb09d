#include "SoundOutput.h"

#include "cars/controller/RaceState.h"
#include "cars/modules/AI.h"
#include "cars/modules/Engine.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/al/SoundDecoder.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"
#include "presentation/audio/AudioController.h"
#include "presentation/sound/AICarSounds.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/SoundFixture.h"
#include "race/flow/GameManager.h"
#include "tools/GameRace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace sound_test {
namespace {

using backend_test::Recording;

std::vector<float> Decode(const std::string& clip, int& rate, const char* folder = "cars") {
    const std::filesystem::path file = engine::Content::Root() / "audio" / folder / (clip + ".wav");
    std::string error;
    const std::unique_ptr<engine::al::SoundDecoder> decoder = engine::al::SoundDecoder::Open(file, error);
    EXPECT_NE(decoder, nullptr) << clip << ": " << error;
    if (!decoder) {
        return {};
    }
    rate = decoder->Frequency();
    std::vector<float> samples(static_cast<std::size_t>(decoder->Frames()));
    samples.resize(static_cast<std::size_t>(decoder->Read(samples.data(), decoder->Frames())));
    return samples;
}

struct Group {
    const char* name;
    int cylinders;
};
constexpr Group Groups[] = {{"CLASSIC", 4}, {"GRC", 4}, {"LEGEND", 5}, {"GROUP_B", 4}, {"RX", 4}, {"BONUS", 8}};
const std::map<std::string, float> LayerRpm = {
    {"idle", 900.0f}, {"low", 2500.0f}, {"medium", 4500.0f}, {"high", 6500.0f}, {"off", 4000.0f}};

TEST(CarSoundFilesTest, EachEngineLoopSoundsItsFiringFrequencyAndWrapsWithoutAStep) {
    for (const Group& group : Groups) {
        for (const auto& [layer, rpm] : LayerRpm) {
            const std::string clip = std::string("engine_") + group.name + "_" + layer;
            int rate = 0;
            const std::vector<float> samples = Decode(clip, rate);
            ASSERT_GT(samples.size(), 3u) << clip;
            const double firing = rpm / 60.0 * group.cylinders / 2.0;
            const double heard = StrongestBetween(samples, rate, firing * 0.6, firing * 1.4);
            EXPECT_NEAR(heard, firing, firing * 0.03) << clip;
            // The step over the seam is no larger than the steps beside it, within 0.02 of full scale.
            const float seam = std::abs(samples.front() - samples.back());
            const float beside = std::max(std::abs(samples[1] - samples[0]),
                                          std::abs(samples[samples.size() - 1] - samples[samples.size() - 2]));
            EXPECT_LT(seam, beside + 0.02f) << clip;
        }
    }
}

TEST(CarSoundFilesTest, EachCrashFitsTwiceItsCollisionClip) {
    for (const Group& group : Groups) {
        int rate = 0;
        const std::size_t collision = Decode(std::string("engine_") + group.name + "_collision", rate).size();
        const std::size_t crash = Decode(std::string("engine_") + group.name + "_crash", rate).size();
        EXPECT_GT(collision, 0u) << group.name;
        EXPECT_LE(crash, 2 * collision) << group.name;
    }
}

// The sets heard through OpenAL Soft writing to a file.
class CarSoundOutputTest : public SoundFixture, protected SoundOutput {
protected:
    void SetUp() override {
        Configure();
        SoundFixture::SetUp();
    }
    void TearDown() override {
        Release();
        SoundFixture::TearDown();
    }

    // The car's own ticks are held, so only the test feeds its set; the throttle input goes with the pedal.
    static void FeedOnly(Module::Cars::CarController& car) { car.SetEnabled(false); }
    static void Drive(Module::Cars::CarController& car, float ratio, bool gas) {
        Sound(car).RPM = ratio * car.engine->maxRPM;
        Sound(car).gasPedalPressing = gas;
        const_cast<Module::Cars::CarReading&>(car.Reading()).throttle = gas ? 1.0f : 0.0f;
        SetOf<Module::Audio::PlayerCarSounds>(car).OnUpdate(Frame);
    }
    // Frames for the seconds, each when the wall clock reaches it, with the step before each.
    void Hold(double seconds, const std::function<void()>& step) {
        Pace(seconds, [&step] {
            step();
            engine::GameFrame::Run(1);
        });
    }
};

TEST_F(CarSoundOutputTest, ThePlayersEngineSoundsAtItsRPMsFiringFrequencyAndARivalFallsSilentBeyondFiftyMetres) {
    Module::Cars::CarController& player = MakeCar("prefab_EngineSound_AstraWR", true);
    player.SetState(Module::Cars::RaceState::Started);
    auto& set = SetOf<Module::Audio::PlayerCarSounds>(player);
    OpenDevice();
    const float ratio = 0.5f;
    Hold(1.0, [&] {
        Sound(player).RPM = ratio * player.engine->maxRPM;
        Sound(player).gasPedalPressing = true;
        set.OnUpdate(Frame);
    });
    const double engineEnd = Now();
    Sound(player).Destroy();
    Hold(0.4, [] {});
    const double silentFrom = Now();

    Module::Cars::CarController& rival = MakeCar("prefab_EngineSound_AI", false);
    const_cast<Module::Cars::CarReading&>(rival.Reading()).groundedWheels = 4;
    auto& rivalSet = SetOf<Module::Audio::AICarSounds>(rival);
    const double farFrom = Now();
    Hold(1.0, [&] {
        rival.ai->distanceToPlayer = 60.0f;
        Sound(rival).RPM = 0.6f * rival.engine->maxRPM;
        rivalSet.OnUpdate(Frame);
    });
    Hold(0.6, [&] {
        rival.ai->distanceToPlayer = 10.0f;
        rivalSet.OnUpdate(Frame);
    });
    const double nearEnd = Now();
    const Recording heard = CloseDevice();

    // Both the low and the medium layer play the engine's firing frequency at this RPM, times the set's pitch.
    const double onset = heard.Onset(0.01f);
    ASSERT_GE(onset, 0.0) << "the engine is heard";
    const auto first = static_cast<std::size_t>((onset + 0.3) * heard.frequency);
    const auto last = static_cast<std::size_t>((engineEnd - 0.1) * heard.frequency);
    ASSERT_LT(first, last);
    const std::vector<float> engine(heard.left.begin() + static_cast<long>(first),
                                    heard.left.begin() + static_cast<long>(last));
    const double firing = ratio * player.engine->maxRPM / 60.0 * 4.0 / 2.0 * set.pitchMultiplier;
    EXPECT_NEAR(StrongestBetween(engine, heard.frequency, firing * 0.7, firing * 1.3), firing, firing * 0.03);
    EXPECT_GT(heard.Rms(onset + 0.3, engineEnd - 0.1), 0.02f) << "the engine is loud";
    EXPECT_LT(heard.Rms(silentFrom, silentFrom + 0.3), 0.002f) << "no voice after the set is destroyed";
    // A starved mixer thread renders the time it missed with the sources as they are when it wakes, so a later
    // state can leak back over the end of a window: the far rival is judged on the first half of its hold.
    EXPECT_LT(heard.Rms(farFrom, farFrom + 0.5), 0.001f) << "a rival at 60 m is silent";
    EXPECT_GT(heard.Rms(nearEnd - 0.3, nearEnd), 0.01f) << "a rival at 10 m is heard";
}

TEST_F(CarSoundOutputTest, ThePlayersEngineSoundsAtEachRatiosPitchAndLouderOnThrottle) {
    Module::Cars::CarController& player = MakeCar("prefab_EngineSound_AstraWR", true);
    player.SetState(Module::Cars::RaceState::Started);
    FeedOnly(player);
    const auto& set = SetOf<Module::Audio::PlayerCarSounds>(player);
    ASSERT_TRUE(engine::Resources::Load<engine::AudioMixer>("UIMixer")->SetFloat("master_volume", -6.0f));
    OpenDevice();
    struct Held {
        float ratio;
        double throttleFrom = 0.0;
        double releasedFrom = 0.0;
    };
    std::vector<Held> held = {{0.1f}, {0.35f}, {0.5f}, {0.9f}};
    for (Held& row : held) {
        row.throttleFrom = Now();
        Hold(1.2, [&] { Drive(player, row.ratio, true); });
        row.releasedFrom = Now();
        Hold(1.0, [&] { Drive(player, row.ratio, false); });
    }
    const Recording heard = CloseDevice();

    // The pitch is judged late in each hold, once the ramps have settled even on a machine too loaded to run its
    // frames on time, and ends early enough that a starved mixer thread, rendering the time it missed with the
    // later state, cannot bring the release into it.
    for (const Held& row : held) {
        const auto first = static_cast<std::size_t>((row.throttleFrom + 0.55) * heard.frequency);
        const auto last = static_cast<std::size_t>((row.throttleFrom + 1.05) * heard.frequency);
        ASSERT_LT(last, heard.left.size());
        const std::vector<float> engine(heard.left.begin() + static_cast<long>(first),
                                        heard.left.begin() + static_cast<long>(last));
        const double firing = row.ratio * player.engine->maxRPM / 60.0 * 4.0 / 2.0 * set.pitchMultiplier;
        EXPECT_NEAR(StrongestBetween(engine, heard.frequency, firing * 0.7, firing * 1.3), firing, firing * 0.03)
            << row.ratio;
        // Where two layers cross-fade they play one frequency at a phase apart that the start of their sources
        // sets, so their sum is no measure of the level; where one layer carries the engine, the throttle is
        // louder.
        if (row.ratio == 0.35f || row.ratio == 0.9f) {
            const float throttle = heard.Rms(row.throttleFrom + 0.3, row.throttleFrom + 0.6);
            const float released = heard.Rms(row.releasedFrom + 0.3, row.releasedFrom + 0.6);
            EXPECT_GT(throttle, 1.1f * released) << row.ratio;
        }
    }
}

TEST_F(CarSoundOutputTest, TheLowestAndTheHighestMasterVolumeDifferByThirtyThreeDecibels) {
    // No music over the engine.
    PlayerDB::Settings().music = false;
    Module::Core::GameManager::Init();
    RunSeconds(0.0f);
    ASSERT_NE(Module::Audio::AudioController::Instance(), nullptr);
    Module::Audio::AudioController& controller = *Module::Audio::AudioController::Instance();
    Module::Cars::CarController& player = MakeCar("prefab_EngineSound_AstraWR", true);
    player.SetState(Module::Cars::RaceState::Started);
    FeedOnly(player);
    // Quiet enough that +8 dB does not clip.
    SetOf<Module::Audio::PlayerCarSounds>(player).engineVolume = 0.05f;
    OpenDevice();
    const auto drive = [&] { Drive(player, 0.9f, true); };
    controller.OnVolumeChanged(0.0f);
    Hold(0.4, drive);
    const double quietFrom = Now();
    Hold(0.8, drive);
    controller.OnVolumeChanged(1.0f);
    const double loudFrom = Now();
    Hold(0.8, drive);
    const Recording heard = CloseDevice();

    const float quiet = heard.Rms(quietFrom + 0.1, quietFrom + 0.5);
    const float loud = heard.Rms(loudFrom + 0.2, loudFrom + 0.6);
    ASSERT_GT(quiet, 0.0f);
    EXPECT_NEAR(20.0 * std::log10(loud / quiet), 33.0, 1.0);
}

TEST_F(CarSoundOutputTest, ThePartsClipsTheJinglesAndTheHudsSoundsAreHeardAtTheLevelsOfTheirFiles) {
    struct Clip {
        const char* folder;
        const char* name;
        const char* group;
    };
    const Clip clips[] = {
        {"cars", "engine_GRC_shift", "Chassis"},
        {"cars", "engine_GRC_collision", "OneShots"},
        {"cars", "engine_GRC_crash", "OneShots"},
        {"cars", "engine_GRC_nitro", "OneShots"},
        {"cars", "engine_GRC_handbrake", "OneShots"},
        {"cars", "engine_GRC_shake", "Chassis"},
        {"cars", "engine_GRC_landing1", "Chassis"},
        {"cars", "engine_GRC_pop1", "Engine"},
        {"cars", "engine_GRC_whistle", "Chargers"},
        {"cars", "engine_GRC_blowoff_short", "Chargers"},
        {"cars", "engine_GRC_blowoff_long", "Chargers"},
        {"cars", "engine_BONUS_supercharger_on", "Chargers"},
        {"cars", "engine_BONUS_supercharger_off", "Chargers"},
        {"tyres", "tyre_Asphalt_rolling", "Tires"},
        {"tyres", "tyre_Asphalt_skid", "Tires"},
        {"tyres", "tyre_Gravel_rolling", "Tires"},
        {"tyres", "tyre_Gravel_skid", "Tires"},
        {".", "Ingame_YouWin", "Music"},
        {".", "Ingame_YouLost", "Music"},
        {".", "Ingame_PodiumMusic", "Music"},
        {".", "NewCarUnlocked", "Music"},
        {".", "Ingame_Combo", "UI"},
        {".", "Ingame_ComboMax", "UI"},
        {".", "Ingame_Trigger", "UI"},
        {".", "Ingame_Sign", "UI"},
    };
    constexpr float Volume = 0.5f;
    constexpr double Span = 0.25;
    engine::AudioMixer& mixer = *engine::Resources::Load<engine::AudioMixer>("UIMixer");
    ASSERT_TRUE(mixer.SetFloat("master_volume", 0.0f));
    OpenDevice();
    std::vector<double> asked;
    for (const Clip& clip : clips) {
        engine::AudioSource& source = engine::SceneObject::Create(clip.name).AddComponent<engine::AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetSpatialBlend(0.0f);
        source.SetVolume(Volume);
        source.SetClip(engine::Resources::Load<engine::AudioClip>(clip.name));
        source.SetOutputAudioMixerGroup(mixer.FindGroup(clip.group));
        ASSERT_NE(source.Clip(), nullptr) << clip.name;
        asked.push_back(Now());
        source.Play();
        Hold(Span + 0.3, [] {});
        engine::DestroyNow(&source.GetSceneObject());
        // Silence between the sounds, so no onset is taken from the one before.
        Hold(0.3, [] {});
    }
    const Recording heard = CloseDevice();

    // Each clip's level against its file's over the same stretch from its onset: one gain for all of them (the
    // mixer's path of a centred source), within a decibel and a half.
    std::vector<double> gains;
    for (std::size_t index = 0; index < std::size(clips); ++index) {
        int rate = 0;
        const std::vector<float> file = Decode(clips[index].name, rate, clips[index].folder);
        ASSERT_FALSE(file.empty()) << clips[index].name;
        double total = 0.0;
        for (const float sample : file) {
            total += static_cast<double>(sample) * sample;
        }
        const double threshold = 0.05 * std::sqrt(total / static_cast<double>(file.size()));
        const auto start = static_cast<std::size_t>(
            std::find_if(file.begin(), file.end(), [&](float sample) { return std::abs(sample) > threshold; }) -
            file.begin());
        const std::size_t count = std::min(static_cast<std::size_t>(Span * rate), file.size() - start);
        double sum = 0.0;
        for (std::size_t sample = start; sample < start + count; ++sample) {
            sum += static_cast<double>(file[sample]) * file[sample];
        }
        const double fileRms = std::sqrt(sum / static_cast<double>(count));
        // The output's onset at the same share of the level, taking the centred path's gain as about a half.
        const double onset = heard.Onset(static_cast<float>(threshold * Volume * 0.5), asked[index] - 0.1);
        ASSERT_GE(onset, 0.0) << clips[index].name << " is heard";
        ASSERT_LT(onset, asked[index] + 0.3) << clips[index].name;
        const double seconds = static_cast<double>(count) / rate;
        gains.push_back(heard.Rms(onset, onset + seconds) / (Volume * fileRms));
    }
    std::vector<double> sorted = gains;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_GT(median, 0.3) << "a centred source keeps most of its level";
    for (std::size_t index = 0; index < gains.size(); ++index) {
        EXPECT_NEAR(20.0 * std::log10(gains[index] / median), 0.0, 1.5) << clips[index].name;
    }
}

TEST_F(CarSoundOutputTest, ARacesEngineSoundFollowsThePlayersRPM) {
    PlayerDB::Settings().sfx = true;
    // No race soundtrack over the engine.
    PlayerDB::Settings().music = false;
    Module::Cars::GameRaceSetup setup;
    setup.track = "VellmarRidge";
    Module::Cars::GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    while (race.GamePhase() != Module::Core::Phase::START && race.Time() < 120.0f) {
        race.Step();
    }
    for (int frame = 0; frame < engine::GameFrame::In(2.0f); ++frame) {
        race.Step();
    }
    Module::Cars::CarController& player = *race.DrivingCar(0);
    const auto& set = SetOf<Module::Audio::PlayerCarSounds>(player);
    // The rivals' engines fall silent, so only the player's is heard.
    for (int index = 1; index < race.CarCount(); ++index) {
        if (Module::Cars::CarController* rival = race.DrivingCar(index)) {
            rival->sound->SetActive(false);
        }
    }
    ASSERT_TRUE(engine::Resources::Load<engine::AudioMixer>("UIMixer")->SetFloat("master_volume", -6.0f));
    struct Heard {
        double at;
        double firing;
    };
    std::vector<Heard> expected;
    OpenDevice();
    Pace(3.0, [&] {
        race.Step();
        // Every layer on throttle plays the firing frequency of the heard ratio's RPM (four cylinders), times the
        // ramped pitch factor.
        expected.push_back({Now(), set.clipsValue * set.maxRPMLimit / 60.0 * 4.0 / 2.0 * set._pitchMultiplier});
    });
    const Recording heard = CloseDevice();

    // In each window the pitch lies within what the RPM took over it; the bounds reach a little past the window's
    // ends, where a starved mixer thread renders the later state and the output's latency the earlier one.
    constexpr double Window = 0.2;
    int judged = 0;
    for (double from = expected.front().at + 0.1; from + Window + 0.1 < expected.back().at; from += Window) {
        double least = 1e9;
        double most = 0.0;
        for (const Heard& sample : expected) {
            if (sample.at >= from - 0.1 && sample.at <= from + Window + 0.1) {
                least = std::min(least, sample.firing);
                most = std::max(most, sample.firing);
            }
        }
        ASSERT_GT(least, 0.0) << "at " << from << " s";
        const auto first = static_cast<std::size_t>(from * heard.frequency);
        const auto last = static_cast<std::size_t>((from + Window) * heard.frequency);
        ASSERT_LT(last, heard.left.size());
        const std::vector<float> window(heard.left.begin() + static_cast<long>(first),
                                        heard.left.begin() + static_cast<long>(last));
        const double pitch = StrongestBetween(window, heard.frequency, least * 0.85, most * 1.15);
        EXPECT_GE(pitch, least * 0.96) << "at " << from << " s";
        EXPECT_LE(pitch, most * 1.04) << "at " << from << " s";
        ++judged;
    }
    EXPECT_GE(judged, 10);
}

} // namespace
} // namespace sound_test
