/*
 * Finds the camera on its own object and, on each enable, sets its per-layer cull distances.
 */
#include "presentation/cameras/CameraCullDistances.h"

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

#include <array>

namespace Module::Cameras {

void CameraCullDistances::OnCreate() {
    cam = GetSceneObject().GetComponent<engine::Camera>();
}

void CameraCullDistances::OnEnable() {
    if (!cam) {
        return;
    }
    cam->SetLayerCullSpherical(true);
    // Starts with 0 for each layer, which leaves it to the far plane; only the tree layer gets a
    // distance.
    std::array<float, engine::LayerCount> distances{};
    distances[TreeLayer] = treeDistance;
    cam->SetLayerCullDistances(distances);
}

void CameraCullDistances::Deserialize(const engine::Json& data) {
    treeDistance = engine::JsonValue(data, "treeDistance", treeDistance);
}

} // namespace Module::Cameras
