/*
 * Flushes the render queue at the end of frames on devices whose name contains a listed chip, and
 * destroys itself on others.
 */
#include "presentation/effects/FIX_8322.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/tasks/Awaiters.h"

#include <array>

namespace Module::Presentation {

bool FIX_8322::NeedsFlush(std::string_view deviceName) {
    static constexpr std::array<std::string_view, 2> chips{"GE8322", "GE8320"};
    // Matches anywhere in the name, so "X GE8320" counts.
    for (const std::string_view chip : chips) {
        if (deviceName.find(chip) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void FIX_8322::OnStart() {
    if (!NeedsFlush(engine::RenderSystem::GraphicsDeviceName())) {
        engine::Destroy(this);
        return;
    }
    CallGLFlushAtEndOfFrames().Forget();
}

engine::Task<void> FIX_8322::CallGLFlushAtEndOfFrames() {
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    // The loop has no exit of its own: the token cancels the wait when the component is destroyed.
    while (true) {
        co_await engine::Yield(engine::FrameStage::EndOfFrame, token);
        engine::RenderSystem::Flush();
    }
}

} // namespace Module::Presentation
