#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <string_view>

namespace Module::Presentation {

// Some mobile graphics chips stall unless their command queue is flushed after every frame: on them this pushes
// the queue to the device at each frame's end; on every other device it removes itself before its first frame.
class FIX_8322 : public engine::Component {
public:
    static constexpr const char* TypeName = "FIX_8322";

    // Whether the graphics device by that name needs the flush.
    static bool NeedsFlush(std::string_view deviceName);

protected:
    void OnStart() override;

private:
    engine::Task<void> CallGLFlushAtEndOfFrames();
};

} // namespace Module::Presentation
