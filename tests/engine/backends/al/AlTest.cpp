#include "engine/backends/al/AlTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/al/SoundFiles.h"
#include "engine/backends/al/WavDecoder.h"
#include "engine/time/FrameLoop.h"
#include "support/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace al_test {

namespace {

// OpenAL Soft reads its configuration once, at its first call in the process: the file is written before that. The
// folder lasts as long as the process.
std::filesystem::path ConfiguredFolder() {
    static const testing_support::TempFolder folder;
    static const bool configured = [] {
        const std::filesystem::path config = folder.Path() / "alsoft.conf";
        std::ofstream out(config);
        out << "[general]\n"
               "drivers = wave\n"
               "channels = stereo\n"
               "sample-type = int16\n"
               "frequency = "
            << AlTest::Frequency
            << "\n"
               "period_size = 441\n"
               "hrtf = false\n"
               "output-limiter = false\n"
               "dither = false\n"
               "[wave]\n"
               "file = "
            << (folder.Path() / "output.wav").string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        return true;
    }();
    (void)configured;
    return folder.Path();
}

} // namespace

float Recording::Rms(double from, double to, bool rightChannel) const {
    const std::vector<float>& channel = rightChannel ? right : left;
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * frequency);
    const auto last = std::min(channel.size(), static_cast<std::size_t>(std::max(0.0, to) * frequency));
    if (last <= first) {
        return 0.0f;
    }
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(channel[i]) * channel[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
}

double Recording::Onset(float level, double after) const {
    for (auto i = static_cast<std::size_t>(std::max(0.0, after) * frequency); i < left.size(); ++i) {
        if (std::abs(left[i]) > level || std::abs(right[i]) > level) {
            return static_cast<double>(i) / frequency;
        }
    }
    return -1.0;
}

float Recording::Pitch(double from, double to) const {
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * frequency);
    const auto last = std::min(left.size(), static_cast<std::size_t>(std::max(0.0, to) * frequency));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        crossings += left[i - 1] < 0.0f && left[i] >= 0.0f ? 1 : 0;
    }
    return last > first ? static_cast<float>(crossings * frequency) / static_cast<float>(last - first) : 0.0f;
}

std::filesystem::path AlTest::Folder() {
    return ConfiguredFolder();
}

void AlTest::SetUp() {
    ConfiguredFolder();
    EngineTest::SetUp();
}

void AlTest::TearDown() {
    if (installed) {
        CloseDevice();
    }
    EngineTest::TearDown();
}

void AlTest::OpenDevice() {
    std::string error;
    std::unique_ptr<engine::al::AlAudioDevice> created = engine::al::AlAudioDevice::Open(error);
    ASSERT_TRUE(created) << error;
    opened = std::chrono::steady_clock::now();
    installed = std::move(created);
    engine::AudioSystem::SetDevice(installed);
}

Recording AlTest::CloseDevice() {
    engine::AudioSystem::SetDevice(nullptr);
    // The file output finishes its header when the device closes.
    installed.reset();
    Recording recording;
    std::string error;
    auto decoder = engine::al::WavDecoder::Open(Folder() / "output.wav", error);
    EXPECT_TRUE(decoder) << error;
    if (!decoder) {
        return recording;
    }
    recording.frequency = decoder->Frequency();
    std::vector<float> frames(static_cast<std::size_t>(decoder->Frames() * decoder->Channels()));
    const long long got = decoder->Read(frames.data(), decoder->Frames());
    const int channels = decoder->Channels();
    for (long long i = 0; i < got; ++i) {
        recording.left.push_back(frames[static_cast<std::size_t>(i * channels)]);
        recording.right.push_back(frames[static_cast<std::size_t>(i * channels + (channels > 1 ? 1 : 0))]);
    }
    return recording;
}

double AlTest::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
}

void AlTest::RunRealTime(double seconds) {
    const double end = Now() + seconds;
    double next = Now();
    while (next < end) {
        engine::FrameLoop::RunFrame(FramePeriod);
        next += FramePeriod;
        const double wait = next - Now();
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

std::unique_ptr<engine::AudioClip> AlTest::ToneClip(float seconds, float amplitude) {
    auto clip = std::make_unique<engine::AudioClip>("Tone", seconds, 1, Frequency);
    clip->SetData(1, Frequency, Tone(1000.0f, amplitude, seconds, Frequency));
    return clip;
}

} // namespace al_test
