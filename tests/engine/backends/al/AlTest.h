#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/backends/al/AlAudioDevice.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace al_test {

// What OpenAL Soft's file output wrote while a device was open, from the moment the device started. Levels and
// times are read from the left channel unless the right one is asked for.
struct Recording {
    std::vector<float> left;
    std::vector<float> right;
    int frequency = 0;

    // Root mean square level between the two times (seconds from the start).
    float Rms(double from, double to, bool rightChannel = false) const;
    // When either channel first rises above the level, at or after the time; negative when neither does.
    double Onset(float level, double after = 0.0) const;
    // The frequency of a steady tone between the two times, from its rising zero crossings.
    float Pitch(double from, double to) const;
    double Seconds() const { return frequency > 0 ? static_cast<double>(left.size()) / frequency : 0.0; }
};

// A booted engine heard through OpenAL Soft writing to a WAV file (its "wave" back end, set up by a config file the
// fixture writes and names in ALSOFT_CONF). The output runs on the wall clock, so these tests pace their frames to it.
class AlTest : public testing_support::EngineTest {
public:
    static constexpr int Frequency = 44100;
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
