#pragma once

#include "cars/race/SpawnPlace.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class Transform;
}

namespace Module::Core {

// One starting place of a race type's scene-object group. Once the current mode's player car exists, every racer's
// waypoint tracking starts from this place's waypoint.
// Data: {"wpInd", "side", "introFinishLine": "<name of a child>"}.
class Spawnpoint : public engine::Component {
public:
    static constexpr const char* TypeName = "Spawnpoint";

    // Where the intro drive of the car placed here stops; the group's stop line when empty.
    engine::Ref<engine::Transform> introFinishLine;
    // Waypoint index the racers' waypoint trackers start from.
    int wpInd = 1;
    // Sideways offset from the racing line for the car's driving assists.
    float side = 0.0f;
    // World pose, captured when the component is created.
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();

    // The place as a car is put on it.
    SpawnPlace Place() const;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    std::string introFinishLineName;
};

} // namespace Module::Core
