#include "cars/controller/RaceState.h"
#include "cars/modules/AI.h"
#include "cars/modules/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/al/AlAudioDevice.h"
#include "engine/backends/al/SoundDecoder.h"
#include "engine/backends/support/WaveOutput.h"
#include "engine/resources/Content.h"
#include "presentation/sound/AICarSounds.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/SoundFixture.h"

#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace sound_test {
namespace {

using backend_test::Recording;

// The strength of one frequency in the samples (Goertzel's single bin of a Fourier transform).
double Strength(const std::vector<float>& samples, int rate, double hertz) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / rate);
    double previous = 0.0;
    double before = 0.0;
    for (const float sample : samples) {
        const double next = sample + coefficient * previous - before;
        before = previous;
        previous = next;
    }
    return previous * previous + before * before - coefficient * previous * before;
}

// The strongest frequency between the bounds, in steps of a quarter per cent.
double StrongestBetween(const std::vector<float>& samples, int rate, double from, double to) {
    double best = from;
    double bestStrength = -1.0;
    for (double hertz = from; hertz <= to; hertz *= 1.0025) {
        const double strength = Strength(samples, rate, hertz);
        if (strength > bestStrength) {
            best = hertz;
            bestStrength = strength;
        }
    }
    return best;
}

std::vector<float> Decode(const std::string& clip, int& rate) {
    const std::filesystem::path file = engine::Content::Root() / "audio" / "cars" / (clip + ".wav");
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

// The sets heard through OpenAL Soft writing to a file; the output runs on the wall clock, so the frames are paced
// to it.
class CarSoundOutputTest : public SoundFixture {
protected:
    void SetUp() override {
        backend_test::WaveOutput::Folder();
        SoundFixture::SetUp();
    }
    void TearDown() override {
        engine::AudioSystem::SetDevice(nullptr);
        device.reset();
        SoundFixture::TearDown();
    }

    void OpenDevice() {
        std::string error;
        device = engine::al::AlAudioDevice::Open(error);
        ASSERT_NE(device, nullptr) << error;
        engine::AudioSystem::SetDevice(device);
        opened = std::chrono::steady_clock::now();
    }
    Recording CloseDevice() {
        engine::AudioSystem::SetDevice(nullptr);
        device.reset();
        std::string error;
        Recording heard = backend_test::WaveOutput::Read(error);
        EXPECT_TRUE(error.empty()) << error;
        return heard;
    }
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count(); }
    // Frames for the seconds, each when the wall clock reaches it, with the step before each.
    void Hold(double seconds, const std::function<void()>& step) {
        const double end = Now() + seconds;
        for (double next = Now(); next < end; next += Frame) {
            step();
            engine::GameFrame::Run(1);
            if (const double wait = next + Frame - Now(); wait > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
    }

    std::shared_ptr<engine::al::AlAudioDevice> device;
    std::chrono::steady_clock::time_point opened;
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

} // namespace
} // namespace sound_test
