/*
 * Turns the bound car's revolutions into a needle angle and its speed into a whole km/h number.
 * Init has to bind a car first; until then both updates return early. OnUpdate picks a target
 * angle and eases the needle toward it each time, while OnSlowUpdate refreshes the number. A
 * missing needle or label is tolerated: the values are still tracked, just not drawn.
 */
#include "hud/ingame/Speedometer.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/presentation/CarSoundSeam.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "hud/controls/OptionalPart.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>
#include <cmath>

namespace Module::UI {

void Speedometer::Deserialize(const engine::Json& data) {
    dialPath = engine::JsonValue(data, "dial", dialPath);
    speedPath = engine::JsonValue(data, "speed", speedPath);
}

void Speedometer::OnCreate() {
    if (engine::Transform* needle = dialPath.empty() ? nullptr : GetTransform().Find(dialPath)) {
        dial = needle;
    }
    if (!speed) {
        speed = FindOptionalPart<UIOstrelLabel>(GetSceneObject(), speedPath);
    }
}

void Speedometer::OnStart() {
    SetNeedle(RestAngle);
}

void Speedometer::Init(Cars::CarController& bound) {
    // soundEnabled is fixed here, and RevRate relies on it to use car->sound without a null test.
    car = &bound;
    mult = bound.Data != nullptr ? bound.Data->GetUpgradeSpecs().speedMult : 1.0f;
    soundEnabled = bound.sound && bound.sound->Enabled();
    ShowSpeed();
}

float Speedometer::TargetAngle(float rate, bool boosting) {
    if (boosting) {
        return BoostAngle;
    }
    // Only the upper end needs clamping: rate 0.5 gives 110 - 89 = 21, and 1 or more gives -68.
    return rate < 0.0f ? RestAngle : RestAngle - Sweep * std::min(rate, 1.0f);
}

float Speedometer::StepAngle(float current, float target, float k, float deltaTime) {
    // fmod keeps the sign, so the difference is first brought into 0..360 and then to the shorter
    // way. From -68 to 280 it is 348, which becomes -12, so the needle carries on past full
    // revolutions to -80, the same direction as 280. The result is not wrapped and may differ from
    // the target by whole turns. Clamping the factor stops a long frame from overshooting.
    float difference = std::fmod(target - current, 360.0f);
    if (difference < 0.0f) {
        difference += 360.0f;
    }
    if (difference > 180.0f) {
        difference -= 360.0f;
    }
    return current + difference * engine::math::Clamp01(k * deltaTime);
}

int Speedometer::ShownSpeed(float metresPerSecond, float speedMult) {
    return engine::math::RoundToInt(metresPerSecond * speedMult * KMH);
}

float Speedometer::NeedleAngle() const {
    return needleAngle;
}

void Speedometer::SetNeedle(float angle) {
    needleAngle = angle;
    if (engine::Transform* needle = dial.Get()) {
        needle->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
}

float Speedometer::RevRate() const {
    if (soundEnabled) {
        return car->sound->RPMRate();
    }
    const float limit = car->engine ? car->engine->maxRPM : 0.0f;
    // A missing engine or a zero limit reads as no revolutions, which avoids dividing by zero.
    return limit > 0.0f ? car->engine->RPM() / limit : 0.0f;
}

void Speedometer::OnUpdate(float deltaTime) {
    if (!car) {
        return;
    }
    const bool boosting = !car->IsTurboTimeout;
    const float target = TargetAngle(RevRate(), boosting);
    SetNeedle(StepAngle(NeedleAngle(), target, boosting ? BoostSpeed : RevSpeed, deltaTime));
}

void Speedometer::OnSlowUpdate() {
    ShowSpeed();
}

void Speedometer::ShowSpeed() {
    if (!car) {
        return;
    }
    const int shown = ShownSpeed(car->GetSpeed(), mult);
    // currentSpeed starts at -1, so a standing car's first 0 still reaches the label.
    if (shown == currentSpeed) {
        return;
    }
    currentSpeed = shown;
    if (UIOstrelLabel* label = speed.Get()) {
        label->SetTextRaw(shown);
    }
}

} // namespace Module::UI
