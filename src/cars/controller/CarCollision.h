#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ICollisionListener.h"

namespace Module::Cars {

// Logs what its object runs into, for looking at a scene's contacts; it takes no part in the driving.
class CarCollision : public engine::Component, public engine::ICollisionListener {
public:
    static constexpr const char* TypeName = "CarCollision";

    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Module::Cars
