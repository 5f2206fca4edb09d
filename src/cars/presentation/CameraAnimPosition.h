#pragma once

#include "engine/core/Component.h"

namespace Module::Cars {

// The cockpit camera's anchor on the car model; the car places it and the race cameras follow it.
class CameraAnimPosition : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraAnimPosition";
};

} // namespace Module::Cars
