#pragma once

namespace engine {

// The stages of one frame, in the order the loop runs them. FixedUpdate and Physics run once per fixed step
// (zero or more times a frame); the others once a frame.
enum class FrameStage {
    EarlyUpdate, // input poll, start hooks
    FixedUpdate,
    Physics, // physics step, contact and trigger events
    Update,
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame, // after rendering; deferred destruction comes last
};

inline constexpr int FrameStageCount = 8;

} // namespace engine
