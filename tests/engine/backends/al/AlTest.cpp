/*
 * Runs a booted engine against a real audio device that records to a file, so a test can play
 * sound in real time and examine the samples afterwards. OpenDevice starts the clock that Now and
 * RunRealTime measure by, so it comes before both; CloseDevice ends the recording and returns it.
 */
#include "engine/backends/al/AlTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/al/SoundFiles.h"
#include "engine/time/FrameLoop.h"

#include <cmath>
#include <string>
#include <thread>

namespace al_test {

std::filesystem::path AlTest::Folder() {
    return backend_test::WaveOutput::Folder();
}

void AlTest::SetUp() {
    backend_test::WaveOutput::Folder();
    EngineTest::SetUp();
}

void AlTest::TearDown() {
    // A test that has called CloseDevice leaves installed empty, so the recording is not read a
    // second time here.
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
    std::string error;
    Recording recording = backend_test::WaveOutput::Read(error);
    EXPECT_TRUE(error.empty()) << error;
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
        // Stepping by the fixed period instead of from Now() lets the frames after a slow one run
        // without sleeping until they catch up, so 0.5 s gives about 30 frames either way.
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
