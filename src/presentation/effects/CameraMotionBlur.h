#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class RenderTexture;
} // namespace engine

namespace Module::Cameras {

// The motion-blur overlay on the final camera: its material blurs the world image ("_MainTex") toward the centre of
// the screen by "_TurboVal", invisible at 0.
class CameraMotionBlur : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraMotionBlur";

    // The shared material of the mesh renderer on this object or below it; null without one.
    engine::Ref<engine::Material> mat;

    void SetValue(float val);
    void SetTexture(engine::RenderTexture* tex);
    // Destroys the overlay's object.
    void Dispose();

protected:
    void OnCreate() override;
};

} // namespace Module::Cameras
