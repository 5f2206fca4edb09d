#pragma once

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
class UIRect;
class UIRoot;
} // namespace engine

namespace Module::Core {
class RacerRival;
}

class UIOstrelLabel;

namespace Module::UI {

// A rival's name tag floating over its car: scaled by the distance to the camera and hidden off screen, too near or
// too far. Placed once a frame after the cars moved.
class UIFollowTarget : public engine::Component {
public:
    static constexpr const char* TypeName = "UIFollowTarget";
    static inline const engine::Vector3 offset{0.0f, 0.57f, 0.0f};
    // Squared metres from the camera between which the tag shows.
    static constexpr float NearSqr = 13.0f;
    static constexpr float FarSqr = 1000.0f;

    engine::Ref<UIOstrelLabel> username;
    engine::Ref<engine::SceneObject> turboFlash;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> gameCamera;
    engine::Ref<engine::UIRect> widget;
    float orgAlpha = 1.0f;
    int mIsVisible = -1;
    bool active = true;
    bool inited = false;
    Core::RacerRival* rival = nullptr;

    void Initialize(Core::RacerRival& bound);
    void OnLateUpdate();
    void OnTurboStateChanged(bool state);
    // The tag's scale at a squared distance.
    static float ScaleAt(float squaredDistance);

protected:
    void OnDestroy() override;

private:
    void Deactivate();
    void Place(const engine::Vector3& viewport);
};

} // namespace Module::UI
