#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"

namespace Module::Core {

// A tunnel's entrance or exit: the player's car passing it tells the screen effects, on every pass.
// Data: {"particleState": whether the weather falls beyond it: false at an entrance, true at an exit}.
class TunnelTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "TunnelTrigger";

    bool particleState = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void Deserialize(const engine::Json& data) override;
};

} // namespace Module::Core
