#pragma once

#include "engine/core/Component.h"

namespace Module::Cameras {

// Gives its camera a cull distance for the player's layer; every other layer is drawn up to the far plane.
// Data: {"distance"}.
class CullDistance : public engine::Component {
public:
    static constexpr const char* TypeName = "CullDistance";

    float distance = 200.0f;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnStart() override;
};

} // namespace Module::Cameras
