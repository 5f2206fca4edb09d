#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"

namespace Module::Core {

// The turbo spot of the versus tutorial: there the player's car passing it readies the turbo; outside versus races
// it only switches itself off.
class TurboTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "TurboTrigger";

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Module::Core
