/*
 * Hands the camera on the same object a per-layer distance table once, at start, so the distance
 * must be read before then.
 */
#include "presentation/cameras/CullDistance.h"

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "foundation/constants/Layers.h"

#include <array>

namespace Module::Cameras {

void CullDistance::OnStart() {
    if (engine::Camera* camera = GetSceneObject().GetComponent<engine::Camera>()) {
        // The braces zero the entries; without them the other layers would hold indeterminate
        // values.
        std::array<float, engine::LayerCount> distances{};
        // Guards the index below.
        if (const int layer = Core::Layers::Player(); layer >= 0 && layer < engine::LayerCount) {
            distances[layer] = distance;
        }
        camera->SetLayerCullDistances(distances);
    }
}

void CullDistance::Deserialize(const engine::Json& data) {
    distance = engine::JsonValue(data, "distance", distance);
}

} // namespace Module::Cameras
