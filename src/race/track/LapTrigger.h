#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"

namespace Module::Core {

// The lap line of a loop track: a racing car (the player's, a rival or a ghost) that has driven nearly a lap tells
// its racer, which decides whether the lap counts.
class LapTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "LapTrigger";
    // The share of a lap a car must have driven for its pass to reach the racer.
    static constexpr float LapShare = 0.99f;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Module::Core
