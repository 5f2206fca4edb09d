#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ICollisionListener.h"

namespace Module::Core {

// A prop that disappears 3 s (real time) after a car has hit it.
class AutoDestruct : public engine::Component, public engine::ICollisionListener {
public:
    static constexpr const char* TypeName = "AutoDestruct";
    static constexpr float Lifetime = 3.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool hit = false;
};

} // namespace Module::Core
