/*
 * Holds the loop's clocks in one shared state, which the getters read and the Begin calls advance.
 * BeginFrame moves scaled and unscaled time on once a frame. Between BeginFixedStep and
 * EndFixedStep, DeltaTime and GameTime answer from the fixed clock, so those two calls must come
 * in pairs.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = Time::DefaultFixedDeltaTime;
    float timeScale = 1;
    float maximumDeltaTime = Time::DefaultMaximumDeltaTime;
    double gameTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = Time::DefaultTargetFrameRate;
};

TimeState state;

} // namespace

float Time::DeltaTime() {
    return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return state.unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return state.fixedDeltaTime;
}
float Time::UnscaledFixedDeltaTime() {
    // A step of 0.02 at a scale of 0.5 gives 0.04 s; the check avoids dividing by 0.
    return state.timeScale > 0.0f ? state.fixedDeltaTime / state.timeScale : state.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    state.fixedDeltaTime = std::max(seconds, MinimumFixedDeltaTime);
}
float Time::TimeScale() {
    return state.timeScale;
}
void Time::SetTimeScale(float scale) {
    state.timeScale = std::max(scale, 0.0f);
}
float Time::MaximumDeltaTime() {
    return state.maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    state.maximumDeltaTime = std::max(seconds, MinimumFixedDeltaTime);
}
double Time::GameTime() {
    return state.inFixedStep ? state.fixedTime : state.gameTime;
}
float Time::GameTimeFloat() {
    return static_cast<float>(GameTime());
}
double Time::UnscaledTime() {
    return state.unscaledTime;
}
double Time::FixedTime() {
    return state.fixedTime;
}
double Time::RealtimeSinceStartup() {
    // Moves on only in BeginFrame, so it stands still within a frame.
    return state.unscaledTime;
}
std::int64_t Time::FrameCount() {
    return state.frameCount;
}
bool Time::InFixedStep() {
    return state.inFixedStep;
}
int Time::TargetFrameRate() {
    return state.targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    state.targetFrameRate = framesPerSecond;
}

void Time::Reset() {
    state = TimeState{};
}

void Time::BeginFrame(float frameSeconds) {
    state.unscaledDeltaTime = std::max(frameSeconds, 0.0f);
    // Scaled first, then capped: a 1 s frame at scale 2 advances the game by the default cap of
    // 1/3 s, while unscaled time gets the full second.
    state.deltaTime = std::min(state.unscaledDeltaTime * state.timeScale, state.maximumDeltaTime);
    state.unscaledTime += state.unscaledDeltaTime;
    state.gameTime += state.deltaTime;
    ++state.frameCount;
}

void Time::BeginFixedStep() {
    state.inFixedStep = true;
    // Advanced before the step's work, so the first step sees 0.02 by default, not 0.
    state.fixedTime += state.fixedDeltaTime;
}

void Time::EndFixedStep() {
    state.inFixedStep = false;
}

} // namespace engine
