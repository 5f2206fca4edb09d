#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Module::Cameras {

// A camera pose in a scene (a race's intro and finish shots, a car's first-person point) with the field of view for
// the screen's aspect class. Play starts the tweens authored on its object.
//
// Data: {"FOV_Active", "toFovDelay", "toFovDump", "FOV_18_9", "toFOV_18_9", "FOV_16_9", "toFOV_16_9", "FOV_5_3",
// "toFOV_5_3", "FOV_16_10", "toFOV_16_10", "FOV_3_2", "toFOV_3_2", "FOV_4_3", "toFOV_4_3", "toFOV", "lookAtCar"}.
class CameraAnimPosition : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraAnimPosition";
    // The field of view of a marker that sets none.
    static constexpr float InactiveFOV = 55.0f;

    bool FOV_Active = true;
    float toFovDelay = 3.0f;
    float toFovDump = 2.3f;
    float FOV_18_9 = 0.0f;
    float toFOV_18_9 = 0.0f;
    float FOV_16_9 = 0.0f;
    float toFOV_16_9 = 0.0f;
    float FOV_5_3 = 0.0f;
    float toFOV_5_3 = 0.0f;
    float FOV_16_10 = 0.0f;
    float toFOV_16_10 = 0.0f;
    float FOV_3_2 = 0.0f;
    float toFOV_3_2 = 0.0f;
    float FOV_4_3 = 0.0f;
    float toFOV_4_3 = 0.0f;
    float FOV = 0.0f;
    // 0 or equal to FOV: the field of view does not change during the shot.
    float toFOV = 22.0f;
    bool lookAtCar = false;
    engine::Ref<engine::Transform> Self;

    // The marker on a car's camera point: the one it carries, else a new one that sets no field of view.
    static CameraAnimPosition& On(engine::Transform& point);

    // Starts every tween authored on the marker's object.
    void Play();
    // Picks the pair of field-of-view values for the screen's aspect class.
    void ChooseFOV();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
};

} // namespace Module::Cameras
