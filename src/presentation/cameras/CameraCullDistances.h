#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace Module::Cameras {

// Gives its camera a spherical cull distance for the trees; every other layer is drawn up to the far plane.
// Data: {"treeDistance"}.
class CameraCullDistances : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraCullDistances";
    // The layer the trees are on.
    static constexpr int TreeLayer = 26;

    float treeDistance = 150.0f;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Camera> cam;
};

} // namespace Module::Cameras
