#pragma once

#include "engine/core/Component.h"

namespace Module::UI {

// Fades its widget in, or hides it, once after a delay from its creation.
class SetStateAuto : public engine::Component {
public:
    static constexpr const char* TypeName = "SetStateAuto";

    bool ignoreTimeScale = true;
    bool state = true; // true fades in, false hides
    float interval = 0.5f;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
};

} // namespace Module::UI
