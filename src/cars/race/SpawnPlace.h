#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Module::Core {

// A race start place as the race core hands it to a car.
struct SpawnPlace {
    // Where the player's intro drive stops; may be empty.
    engine::Ref<engine::Transform> introFinishLine;
    // The lateral side of the start place.
    float side = 0.0f;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
};

} // namespace Module::Core
