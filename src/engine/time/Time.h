#pragma once

#include <cstdint>

namespace engine {

// Frame and game time as the loop keeps it. While a fixed step runs, DeltaTime() answers the fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // The physics step's length in real time: the step over the time scale (the step itself at a scale of 0).
    static float UnscaledFixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Largest scaled delta one frame may advance the game by: a long frame slows the game instead of spiralling.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    static double GameTime();     // scaled time since start
    static float GameTimeFloat(); // the same in single precision, as the game's timers keep it
    static double UnscaledTime(); // unscaled time since start
    static double FixedTime();
    static double RealtimeSinceStartup();
    static std::int64_t FrameCount();
    static bool InFixedStep();

    // The player's frame-rate option: how often frames are drawn (DrawPacing), never how long a game frame is.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static constexpr int DefaultTargetFrameRate = 60;

    static constexpr float DefaultFixedDeltaTime = 0.02f;
    static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float MinimumFixedDeltaTime = 0.0001f;

private:
    friend class FrameLoop;
    friend class Engine;

    static void Reset();
    static void BeginFrame(float frameSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
};

} // namespace engine
