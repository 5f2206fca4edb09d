#pragma once

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Transform;
}

namespace Module::Cars {
class CarController;
}

class UIOstrelLabel;

namespace Module::UI {

// The race HUD's speedometer: a needle driven by the engine's revolutions (swinging past the top while a boost runs)
// and the speed in km/h, set only when the whole number changed.
class Speedometer : public engine::Component {
public:
    static constexpr const char* TypeName = "Speedometer";
    static constexpr float KMH = 3.6f;
    // Needle angles: at rest, the sweep to full revolutions, and the boost's.
    static constexpr float RestAngle = 110.0f;
    static constexpr float Sweep = 178.0f;
    static constexpr float BoostAngle = 280.0f;
    static constexpr float RevSpeed = 15.0f;
    static constexpr float BoostSpeed = 3.0f;

    engine::Ref<engine::Transform> dial;
    engine::Ref<UIOstrelLabel> speed;
    engine::Ref<Cars::CarController> car;
    int currentSpeed = -1;
    float mult = 1.0f;
    bool soundEnabled = false;

    void Init(Cars::CarController& bound);
    void OnUpdate(float deltaTime);
    void OnSlowUpdate();
    float NeedleAngle() const;

    // The needle's target for a revolution rate (0..1 of the limit) and its speed toward it.
    static float TargetAngle(float rate, bool boosting);
    // One frame's move from current toward target, the shorter way round.
    static float StepAngle(float current, float target, float k, float deltaTime);
    static int ShownSpeed(float metresPerSecond, float mult);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    float RevRate() const;
    void ShowSpeed();
    void SetNeedle(float angle);

    float needleAngle = RestAngle;
    std::string dialPath = "Needle";
    std::string speedPath = "Speed";
};

} // namespace Module::UI
