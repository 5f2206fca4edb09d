#include "engine/time/GameFrame.h"

#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

int GameFrame::PerSecond() {
    // "The screen's refresh" can be unknown (0 or less): the default rate then.
    const int rate = Time::TargetFrameRate();
    return rate > 0 ? rate : Time::DefaultTargetFrameRate;
}

float GameFrame::Seconds() {
    return 1.0f / static_cast<float>(PerSecond());
}

int GameFrame::In(float seconds) {
    return static_cast<int>(std::lround(seconds * static_cast<float>(PerSecond())));
}

void GameFrame::Run(int frames) {
    FrameLoop::RunFrames(frames, Seconds());
}

bool GameFrame::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    return FrameLoop::RunUntil(predicate, maxFrames, Seconds());
}

} // namespace engine
