#pragma once

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "data/settings/DefaultOptions.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace tools_test {

// A frame-rate option as the player picks it, the frames drawn per second at it and how many game frames go by per
// drawn frame. The screen's refresh is 144 frames/s, faster than the game: every game frame is drawn (and a window
// draws between them too).
struct FrameRateOption {
    static constexpr int ScreenRefreshRate = 144;
    TargetFPS option;
    int drawsPerSecond;
    int gameFramesPerDraw;

    std::string Name() const {
        switch (option) {
        case TargetFPS::FPS30:
            return "30fps";
        case TargetFPS::FPS60:
            return "60fps";
        default:
            return "Refresh" + std::to_string(ScreenRefreshRate) + "fps";
        }
    }
};

inline constexpr FrameRateOption FrameRateOptions[] = {
    {TargetFPS::FPS30, 30, 2}, {TargetFPS::FPS60, 60, 1}, {TargetFPS::Native, FrameRateOption::ScreenRefreshRate, 1}};

// Sets the player's frame-rate option on a booted game, on a screen refreshing at ScreenRefreshRate, as the options
// menu does; the game manager applies it when the race starts.
inline void ChooseFrameRate(const FrameRateOption& choice) {
    auto platform = std::make_shared<engine::NullPlatform>();
    platform->SetRefreshRate(FrameRateOption::ScreenRefreshRate);
    engine::Platform::SetBackend(platform);
    engine::Platform::PumpEvents();
    PlayerDB::Settings().SetTargetFPS(choice.option);
}

// The game frames from one drawn frame to the next, seen as each frame ends from its creation on; it listens until
// the engine shuts down.
class DrawCadence {
public:
    DrawCadence() {
        engine::FrameLoop::Subscribe(engine::FrameStage::EndOfFrame, [gaps = gaps] {
            const std::int64_t frame = engine::Time::FrameCount();
            if (engine::RenderSystem::LastDrawnFrame() != frame) {
                return;
            }
            if (gaps->lastDrawn >= 0) {
                gaps->shortest = std::min(gaps->shortest, frame - gaps->lastDrawn);
                gaps->longest = std::max(gaps->longest, frame - gaps->lastDrawn);
            }
            gaps->lastDrawn = frame;
        });
    }
    // Both 0 until two frames were drawn.
    std::int64_t ShortestGap() const { return gaps->longest > 0 ? gaps->shortest : 0; }
    std::int64_t LongestGap() const { return gaps->longest; }

private:
    struct Gaps {
        std::int64_t lastDrawn = -1;
        std::int64_t shortest = INT64_MAX;
        std::int64_t longest = 0;
    };
    std::shared_ptr<Gaps> gaps = std::make_shared<Gaps>();
};

} // namespace tools_test
