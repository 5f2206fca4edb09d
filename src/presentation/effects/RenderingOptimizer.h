#pragma once

#include "foundation/playerloop/PlayerLoopMono.h"

#include <cstdint>

namespace Module::Core {

// Applies the player's frame-rate option to the engine when created, and keeps the game time of the player's last
// touch of the 2D interface.
class RenderingOptimizer : public OstrelLib::PlayerLoop::PlayerLoopMono {
public:
    static constexpr const char* TypeName = "RenderingOptimizer";

    // The frame rate of the player's option, as last applied or announced.
    static inline int game_FPS = 0;
    // Game seconds of the last interface input, or a time set ahead by hand; 0 once the component is gone.
    static inline float lastAction = 0.0f;

    static bool Active() { return false; }
    // A race scene is loaded (the boot and menu scenes come first).
    static bool IsGameScene();
    static void SetLastActionManual(float time);
    void SetOptimization();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void MarkAction();
    void OnFPSChanged(int fps);

    std::uint64_t pressHandler = 0;
    std::uint64_t dragStartHandler = 0;
    std::uint64_t dragHandler = 0;
    std::uint64_t scrollHandler = 0;
};

} // namespace Module::Core
