#pragma once

#include "engine/time/FrameOrder.h"
#include "engine/time/FrameStage.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Runs one frame at a time: time update, the stages in FrameStage order, fixed steps from an accumulator.
// Callbacks subscribe to a stage at a FrameOrder slot; within a stage they run by ascending slot, then in
// subscription order.
class FrameLoop {
public:
    using Callback = std::function<void()>;
    using SubscriptionId = std::uint64_t;

    static SubscriptionId Subscribe(FrameStage stage, Callback callback, int order = FrameOrder::Default);
    static void Unsubscribe(SubscriptionId id);

    // Advances the game by one frame of the given real duration (0 is allowed and runs no fixed step).
    static void RunFrame(float frameSeconds);
    static void RunFrames(int count, float frameSeconds);
    // Runs frames until the predicate holds; false when maxFrames ran out first.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames, float frameSeconds);

    static bool IsRunningStage(FrameStage stage);
    static bool IsRunningAnyStage();
    static int FixedStepsLastFrame();
    // How far the game time has gone past the last fixed step, as a fraction of the step (0..1): where to draw
    // bodies between their last two steps.
    static float FixedStepFraction();
    // Runs `draw` between game frames (a window drawing faster than the game runs), with FixedStepFraction counting
    // the game time the given wall-clock seconds past the last frame hold, so bodies move on between their steps.
    static void DrawBetweenFrames(float secondsPastFrame, const Callback& draw);

private:
    friend class Engine;
    static void Reset();
    static void RunStage(FrameStage stage);
};

} // namespace engine
