#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"
#include "foundation/events/Sign.h"

#include <array>

namespace Module::Core {

// A pace-note sign: the player's car passing it announces the note once.
// Data: {"sign" (name)}.
class SignTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "SignTrigger";
    static constexpr std::array<const char*, 6> SignNames{"EasyLeft",    "EasyRight", "MediumLeft",
                                                          "MediumRight", "HardLeft",  "HardRight"};

    Sign sign = Sign::EasyLeft;

    void OnTriggerEnter(engine::Collider& other) override;
    void Deserialize(const engine::Json& data) override;
};

} // namespace Module::Core
