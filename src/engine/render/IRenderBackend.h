#pragma once

#include "engine/render/DrawList.h"

#include <string>

namespace engine {

class RenderTexture;

// Draws what the engine lists. The engine calls Submit once a frame in the Render stage with every enabled camera's
// pass, and in between for cameras rendered on demand. Items point at engine objects that stay alive during the
// call only; a back end keeps its GPU copies by instance id and uploads again when an object's revision changed.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual void Submit(const DrawList& list) = 0;
    // Allocates or frees a render target's storage.
    virtual void CreateTarget(const RenderTexture& target) = 0;
    virtual void ReleaseTarget(const RenderTexture& target) = 0;
    // Pushes queued drawing commands to the device.
    virtual void Flush() = 0;
    // The graphics device's name, as the driver reports it.
    virtual std::string DeviceName() const = 0;
};

} // namespace engine
