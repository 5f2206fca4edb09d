#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace Module::Core {

// The render manager of a scene, on the object tagged "MainCamera" or one of its parents, as the game manager drives
// it: 3D rendering on and off and the player's quality, anti-aliasing and resolution settings. The race
// presentation provides the component.
class ICameraRenderingManager : public engine::Component {
public:
    // The manager has set up its cameras and takes changes.
    virtual bool Ready() const = 0;
    // The 3D camera; null before the manager has one.
    virtual engine::Camera* Camera3D() const = 0;
    // On at once; off after one more rendered frame, so the last image stays behind the menus.
    virtual void SetCameraRenderState(bool state, bool changeFinalCam) = 0;
    virtual void SetQuality() = 0;
    virtual void SetAntiAliasing() = 0;
    // Applies the player's quality, anti-aliasing and resolution settings.
    virtual void ResetRendering() = 0;
};

} // namespace Module::Core
