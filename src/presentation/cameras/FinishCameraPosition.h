#pragma once

#include "engine/core/Component.h"

// An older camera pose marker that scenes may still carry; Play starts the tweens authored on its object.
// Data: {"lookAtCar", "FOV"}.
class FinishCameraPosition : public engine::Component {
public:
    static constexpr const char* TypeName = "FinishCameraPosition";

    bool lookAtCar = false;
    float FOV = 25.0f;

    void Play();

    void Deserialize(const engine::Json& data) override;
};
