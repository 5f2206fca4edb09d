#pragma once

namespace engine {

class Camera;

// A component on a drawn object that wants to know when a camera is about to draw the object (once per camera and
// frame, after culling), for example to render a reflection for that camera first.
class IWillRenderListener {
public:
    virtual ~IWillRenderListener() = default;
    virtual void OnWillRenderObject(Camera& camera) = 0;
};

} // namespace engine
