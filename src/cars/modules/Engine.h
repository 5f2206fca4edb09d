#pragma once

#include "cars/modules/SubModule.h"
#include "cars/race/DriftGate.h"
#include "cars/race/ManualRevStatus.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"

#include <vector>

namespace Module::Cars {

struct CarSpeedGroupSettings;
struct UpgradeSpecs;

// The car's engine and automatic gearbox. Per frame it shifts the centre of mass (weight transfer) and the gears;
// per physics step it sets every wheel's drive and brake torque, presses the car down, turns it with the handbrake,
// levels it in the air and caps its speed. The race numbers come from the catalogue car at the race set-up.
// Data: {"topSpeedKMH", "maxMotorTorque", "maxBrakeTorque", "minRPM", "maxRPM", "effectiveGearRatio", "gearRatios",
// "motorCurve" (a torque factor over the normalised engine speed), "clampToSpeed"}.
class Engine : public SubModule {
public:
    static constexpr float shiftingTimeoutSec = 0.14f;

    // Every gear change of the player's car.
    Callback<> OnGearShift;
    float topSpeedKMH = 110.0f;
    float maxMotorTorque = 130.0f;
    float maxBrakeTorque = 5000.0f;
    engine::AnimationCurve motorCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float minRPM = 1800.0f;
    float maxRPM = 8000.0f;
    // The final drive.
    float effectiveGearRatio = 3.9f;
    std::vector<float> gearRatios{20.0f, 16.0f, 12.0f, 9.0f, 7.0f, 5.5f};
    // A rival's torque and speed factor, set by its driver.
    float AITorqueHack = 1.0f;
    float shiftingReleaseTimer = 0.0f;
    int currentGear = 0;
    // The first gearbox update replaces it with the current gear's ratio.
    float gearRatio = 14.0f;
    bool isShifting = false;
    float handbrakeTorqueFactor = 1.05f;
    // m/s; 0 stands for the top speed.
    float clampToSpeed = 0.0f;
    // The drive torque multiplier of a good rolling start.
    float revStartMult = 1.0f;
    float orgMaxMotorTorque = 0.0f;
    // Converts m/s to the engine speed scale (2 pi / 60).
    float circumference = 0.10471976f;
    float _soundRPM = 1600.0f;
    float realRPM = 0.0f;
    float turboEnginePower = 2.2f;
    float manualHandbrakeTorque = 1.0f;
    engine::Vector3 dynamicCOMPosition;
    // The weight transfer's forward shift of the centre of mass.
    float forwardWeight = 0.0f;
    float orgMotorTorque = 0.0f;
    // When the car began to have fewer than four wheels on the ground; 0 while all four are.
    float startFlyTime = 0.0f;
    // Scales the engine speed so that the top gear reaches the rev limit at the car's top speed.
    float rpmScale = 1.0f;

    int NumGears() const { return static_cast<int>(gearRatios.size()) - 1; }
    // m/s: the km/h figure converted on the first read after it was 0, then kept.
    float TopSpeed();
    float ReverseTopSpeed() { return TopSpeed() * 0.6f; }
    float MotorTorquePerWheel() const { return maxMotorTorque * 0.25f * gearRatio * effectiveGearRatio; }
    float BrakeTorquePerWheel() const { return maxBrakeTorque * 0.25f; }
    // The engine speed from the car's speed in the current gear, within minRPM..maxRPM.
    float RPM() const;
    // Falls back to idle while the gas is up.
    float RealRPM();
    float SoundRPM();
    void SetSoundRPM(float value) { _soundRPM = value; }

    void Initialize(CarController* owner) override;
    // A rival's numbers from its level's spec.
    void SetForAI(int carUpgradeLevel);
    void SetEnabled(bool enable) override;
    void Clear() override;
    void Update(float deltaTime) override;
    void FixedUpdate(float deltaTime) override;
    // No torque and no rolling friction on any wheel.
    void ResetWheels();
    virtual void SetManualRevStatus(Core::ManualRevStatus status);
    // The torque of a drift segment.
    virtual void DriftTrigger(const Core::DriftGate& trigger);
    void SetMotorTorque(float amount);
    void ResetMotorTorque();

    // The levelling torque per kilogram after this long in the air: it grows to full strength over a second.
    static float AirStabilisationFactor(float airborneSeconds);
    // Per wheel, before the start boost and the rival's factor.
    float GetMotorTorqueVsSpeed();
    float GetBrakeTorque();

    void Deserialize(const engine::Json& data) override;

private:
    void CopySpec(const UpgradeSpecs& spec, const CarSpeedGroupSettings* profile);
    // The engine speed scale for the live top speed.
    void FitRevLimit();
    void WeightTransfer(float deltaTime);
    void Gearbox(float deltaTime);
    void ApplyTorques();
    void DownForce();
    void HandbrakeTorque();
    void AirStabilisation();
    void SpeedCap();
    // 1 below the rev limit, falling to 0 at it: the engine cannot spin past maxRPM.
    float RevLimit() const;
    bool ManualRevRunning() const;
    // The boost of a good rolling start by who drives, eased back to 1.
    void StartBoost();
    engine::Task<void> SoundRamp(Core::ManualRevStatus status);

    float _topSpeed = 0.0f;
};

} // namespace Module::Cars
