#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Transform;
}

namespace Module::Cars {
class CarController;
}

namespace Module::Core {

// The versus reveal path on the garage stage (VSCarPath) as the race core uses it: the rival's car is made at its
// transform and driven in along it. The race presentation provides the component on the reveal path's template.
class IVSCarPath : public engine::Component {
public:
    // Where the revealed car is created.
    virtual engine::Transform* PathTransform() = 0;
    // Drives the car along the path; onStepComplete at each waypoint, onEnd at the end.
    virtual void Play(Cars::CarController& car, std::function<void()> onStepComplete, std::function<void()> onEnd) = 0;
};

} // namespace Module::Core
