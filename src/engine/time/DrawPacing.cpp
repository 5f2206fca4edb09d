/*
 * Turns the target frame rate into which game frames are drawn and how long a draw lasts.
 */
#include "engine/time/DrawPacing.h"

#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

int DrawPacing::DrawsPerSecond() {
    const int rate = Time::TargetFrameRate();
    return rate > 0 ? rate : GameFrame::PerSecond();
}

int DrawPacing::GameFramesPerDraw() {
    // At 60 game frames per second a rate of 144 divides to 0; raising it to 1 keeps the modulo in
    // DrawsThisFrame valid.
    return std::max(GameFrame::PerSecond() / DrawsPerSecond(), 1);
}

bool DrawPacing::DrawsThisFrame() {
    return Time::FrameCount() % GameFramesPerDraw() == 0;
}

bool DrawPacing::DrawsBetweenFrames() {
    return DrawsPerSecond() > GameFrame::PerSecond();
}

double DrawPacing::SecondsPerDraw() {
    return 1.0 / static_cast<double>(DrawsPerSecond());
}

} // namespace engine
