#pragma once

#include "engine/core/Object.h"
#include "foundation/playerloop/PlayerLoopMono.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace Module::Cameras {

// Keeps an overlay object in front of the camera among its parents, scaled to fill the camera's view, every frame.
// Data: the player-loop run triggers, {"distance", "enlarge"}.
class CameraFov : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IUpdate {
public:
    static constexpr const char* TypeName = "CameraFov";

    // Metres in front of the camera.
    float distance = 0.06f;
    // How much the overlay overhangs the view.
    float enlarge = 1.2f;

    // Fits the overlay to the camera's view; nothing without a camera.
    void Resize();
    void OnUpdate() override { Resize(); }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> self;
    engine::Ref<engine::Transform> camTrans;
};

} // namespace Module::Cameras
