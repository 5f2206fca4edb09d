#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"

namespace Module::Core {

// Flashes the screen in the joker lap's colour when anything passes; once the flash ran it is used up.
class JokerFlashTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "JokerFlashTrigger";

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Module::Core
