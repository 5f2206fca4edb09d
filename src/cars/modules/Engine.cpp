#include "cars/modules/Engine.h"

namespace Module::Cars {

float Engine::TopSpeed() {
    if (_topSpeed == 0.0f) {
        _topSpeed = topSpeedKMH * 0.2777778f;
    }
    return _topSpeed;
}

void Engine::Deserialize(const engine::Json& data) {
    topSpeedKMH = engine::JsonValue(data, "topSpeedKMH", topSpeedKMH);
    maxMotorTorque = engine::JsonValue(data, "maxMotorTorque", maxMotorTorque);
}

} // namespace Module::Cars
