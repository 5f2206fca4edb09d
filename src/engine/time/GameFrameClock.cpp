#include "engine/time/GameFrameClock.h"

#include "engine/time/FrameLoop.h"
#include "engine/time/GameFrame.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

GameFrameClock::GameFrameClock(Clock clock) : now(std::move(clock)), last(now()) {}

double GameFrameClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int GameFrameClock::RunDueFrames() {
    const double frame = GameFrame::Seconds();
    const double current = now();
    owed = std::min(owed + std::max(current - last, 0.0), MaxCatchUpFrames * frame);
    last = current;
    int frames = 0;
    for (; owed >= frame; owed -= frame) {
        FrameLoop::RunFrame(static_cast<float>(frame));
        ++frames;
    }
    return frames;
}

double GameFrameClock::SecondsToNextFrame() const {
    return std::max(static_cast<double>(GameFrame::Seconds()) - owed, 0.0);
}

void GameFrameClock::Restart() {
    last = now();
    owed = 0.0;
}

} // namespace engine
