#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/backends/al/AlAudioDevice.h"
#include "engine/backends/support/WaveOutput.h"
#include "engine/time/GameFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace sound_test {

// The strength of one frequency in the samples (Goertzel's single bin of a Fourier transform).
inline double Strength(const std::vector<float>& samples, int rate, double hertz) {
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
inline double StrongestBetween(const std::vector<float>& samples, int rate, double from, double to) {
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

// The game heard through OpenAL Soft writing to a file. The output runs on the wall clock, so the frames are paced
// to it. Configure (before the game boots) comes first, and Release before the game shuts down.
class SoundOutput {
protected:
    static constexpr double FramePeriod = engine::GameFrame::Seconds();

    static void Configure() { backend_test::WaveOutput::Folder(); }
    void Release() {
        engine::AudioSystem::SetDevice(nullptr);
        device.reset();
    }

    // A device from now; the recording's time 0.
    void OpenDevice() {
        std::string error;
        device = engine::al::AlAudioDevice::Open(error);
        ASSERT_NE(device, nullptr) << error;
        engine::AudioSystem::SetDevice(device);
        opened = std::chrono::steady_clock::now();
    }
    // Closes the device and reads what it wrote.
    backend_test::Recording CloseDevice() {
        Release();
        std::string error;
        backend_test::Recording heard = backend_test::WaveOutput::Read(error);
        EXPECT_TRUE(error.empty()) << error;
        return heard;
    }
    // Seconds since the device opened, by the wall clock.
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count(); }
    // The frame (which runs the game's frame itself) for the seconds, each when the wall clock reaches it.
    void Pace(double seconds, const std::function<void()>& frame) const {
        const double end = Now() + seconds;
        for (double next = Now(); next < end; next += FramePeriod) {
            frame();
            if (const double wait = next + FramePeriod - Now(); wait > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
    }

private:
    std::shared_ptr<engine::al::AlAudioDevice> device;
    std::chrono::steady_clock::time_point opened;
};

} // namespace sound_test
