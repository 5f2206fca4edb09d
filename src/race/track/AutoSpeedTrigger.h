#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"

namespace Module::Core {

// A zone that caps the assisted speed of the player's car while it drives inside; anything leaving it lifts the cap.
// Data: {"assistSpeed"}.
class AutoSpeedTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "AutoSpeedTrigger";

    float assistSpeed = 0.6f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Deserialize(const engine::Json& data) override;
};

} // namespace Module::Core
