#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/backends/al/AlAudioDevice.h"
#include "engine/backends/support/WaveOutput.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace al_test {

using backend_test::Recording;

// A booted engine heard through OpenAL Soft writing to a WAV file (its "wave" back end, set up by a config file the
// fixture writes and names in ALSOFT_CONF). The output runs on the wall clock, so these tests pace their frames to it.
class AlTest : public testing_support::EngineTest {
public:
    static constexpr int Frequency = backend_test::WaveOutput::Frequency;
    // Where the test writes its files and OpenAL Soft its output.
    static std::filesystem::path Folder();

protected:
    static constexpr float FramePeriod = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // A device from now; the recording's time 0.
    void OpenDevice();
    // Closes the device and reads what it wrote.
    Recording CloseDevice();
    // Runs frames of FramePeriod for the seconds, each when the wall clock reaches it.
    void RunRealTime(double seconds);
    // Seconds since the device opened, by the wall clock.
    double Now() const;

    // A mono clip of a 1 kHz tone at the amplitude.
    static std::unique_ptr<engine::AudioClip> ToneClip(float seconds, float amplitude = 0.5f);

    std::shared_ptr<engine::al::AlAudioDevice> Device() const { return installed; }

private:
    std::shared_ptr<engine::al::AlAudioDevice> installed;
    std::chrono::steady_clock::time_point opened;
};

} // namespace al_test
