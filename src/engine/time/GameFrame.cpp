/*
 * Turns seconds into 60ths, so In(0.25f) is 15 frames, and hands every run to FrameLoop with the
 * one frame length, Seconds().
 */
#include "engine/time/GameFrame.h"

#include "engine/time/FrameLoop.h"

#include <cmath>

namespace engine {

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
