/*
 * Reads the engine parameters of one car level from JSON, with each field's present value as the
 * fallback.
 */
#include "cars/catalogue/UpgradeSpecs.h"

#include "engine/core/Json.h"

namespace Module::Cars {

void from_json(const engine::Json& json, UpgradeSpecs& specs) {
    // A missing curve, or one that is not an object, leaves the optional as it was, which is empty
    // for a fresh record. Readers have to test for it.
    if (const engine::Json curve = engine::JsonValue(json, "curve", engine::Json()); curve.is_object()) {
        specs.curve = curve.get<engine::AnimationCurve>();
    }
    specs.speedMult = engine::JsonValue(json, "speedMult", specs.speedMult);
    specs.gearRatio = engine::JsonValue(json, "gearRatio", specs.gearRatio);
    specs.minRPM = engine::JsonValue(json, "minRPM", specs.minRPM);
    specs.maxRPM = engine::JsonValue(json, "maxRPM", specs.maxRPM);
    specs.motorTorque = engine::JsonValue(json, "motorTorque", specs.motorTorque);
    specs.braking = engine::JsonValue(json, "braking", specs.braking);
    specs.topSpeedKMH = engine::JsonValue(json, "topSpeedKMH", specs.topSpeedKMH);
}

} // namespace Module::Cars
