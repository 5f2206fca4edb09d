/*
 * Saves up the passed time in `owed`, spends it in whole frames and may draw between frames when
 * none ran. RunDueFrames and SecondsToNextFrame share `owed` and `sinceDraw`, so the wait answered
 * fits what the next call will do. Restart clears both and takes a new clock reading.
 */
#include "engine/time/GameFrameClock.h"

#include "engine/time/DrawPacing.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/GameFrame.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

// `last` is read through the member `now`, so `now` must stay declared before it in the class.
GameFrameClock::GameFrameClock(Clock clock, Draw draw)
    : now(std::move(clock)), drawBetweenFrames(std::move(draw)), last(now()) {}

double GameFrameClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int GameFrameClock::RunDueFrames() {
    constexpr double frame = GameFrame::Seconds();
    const double current = now();
    const double passed = std::max(current - last, 0.0);
    // The cap is about 0.067 s: a stall of 1 s runs four frames and the rest is lost.
    owed = std::min(owed + passed, MaxCatchUpFrames * frame);
    sinceDraw += passed;
    last = current;
    int frames = 0;
    for (; owed >= frame; owed -= frame) {
        FrameLoop::RunFrame(static_cast<float>(frame));
        ++frames;
        sinceDraw = 0.0;
    }
    if (frames == 0 && DrawBetweenFramesDue()) {
        FrameLoop::DrawBetweenFrames(static_cast<float>(owed), drawBetweenFrames);
        sinceDraw = 0.0;
    }
    return frames;
}

bool GameFrameClock::DrawBetweenFramesDue() const {
    return drawBetweenFrames && DrawPacing::DrawsBetweenFrames() && sinceDraw >= DrawPacing::SecondsPerDraw();
}

double GameFrameClock::SecondsToNextFrame() const {
    const double toFrame = std::max(static_cast<double>(GameFrame::Seconds()) - owed, 0.0);
    if (!drawBetweenFrames || !DrawPacing::DrawsBetweenFrames()) {
        return toFrame;
    }
    return std::min(toFrame, std::max(DrawPacing::SecondsPerDraw() - sinceDraw, 0.0));
}

void GameFrameClock::Restart() {
    last = now();
    owed = 0.0;
    sinceDraw = 0.0;
}

} // namespace engine
