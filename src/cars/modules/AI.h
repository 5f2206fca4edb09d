#pragma once

#include "cars/modules/SubModule.h"
#include "cars/race/Difficulty.h"
#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "engine/physics/RayFan.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/Task.h"

#include <array>
#include <optional>

namespace engine {
class Transform;
}

namespace Module::Core {
class CarRacer;
}

namespace Module::Cars {

// The computer driver of a rival car. It does not steer or press pedals: the assists drive the rival along its
// tracker's line. The AI shapes that driving: a catch-up rule sets the engine's torque factor from the gap to the
// player (or caps the target speed while the player boosts), it fires the rival's turbo, ten short rays around the
// car slow it down or push its steering target aside near cars and barriers, and a visibility check turns the
// car's effects down by its distance to the camera.
// Data: {"detectLayers", "midSensorLength", "fwdMidOriginDist", "sideMidDist", "frontSensorsAngle",
// "sidewaySensorLength", "sideSensorsAngle"}.
class AI : public SubModule {
public:
    static constexpr float optimizationInterval = 0.2f;
    static constexpr float longDistTorqueHack = 0.4f;
    static constexpr float ONBES = 0.0666f;
    static constexpr int SensorCount = 10;
    static constexpr int HitCapacity = 3;

    // What the difficulty set-up reads about the race and the player.
    struct Tuning {
        // The rival's car upgrade level.
        int level = 0;
        int playerLevel = 0;
        bool rallycross = false;
        // The player's count of races won against rivals.
        int wins = 20;
        bool playerGroupB = false;
    };

    // The car's editor data: the layers the rays hit and the sensor geometry.
    int detectLayers = 0;
    float midSensorLength = 5.0f;
    float fwdMidOriginDist = 1.8f;
    float sideMidDist = 0.8f;
    float frontSensorsAngle = 16.0f;
    float sidewaySensorLength = 3.5f;
    float sideSensorsAngle = 40.0f;

    // The player's car, once it exists.
    engine::Ref<CarController> playerCarCtrl;
    // The AI's own turbo boost runs.
    bool turboRunning = false;
    engine::Ref<engine::Transform> gameCamera;
    float pathRate = 0.0f;
    float distanceToPlayer = 0.0f;
    // Own real progress minus the player's: positive while the rival is ahead.
    float signedDistanceToPlayer = 0.0f;
    float distanceRate = 0.0f;
    // The torque factor at maxDistance ahead of the player.
    float minTorqueHack = 0.4f;
    float maxDistance = 30.0f;
    // The torque factor at maxDistance behind the player is 1 + this.
    float addCompetitivity = 1.0f;
    float oran = 0.0f;
    Core::Difficulty difficulty = Core::Difficulty::Easy;
    // One buffer for every ray; a ray reads only the entries it wrote.
    std::array<engine::RaycastHit, HitCapacity> results{};
    // The ten rays of a step, cast together.
    engine::RayFan sensorFan;
    float optimizationCounter = 0.0f;
    float deltaTime = 0.02f;
    float avoidCarAngle = 0.0f;
    // Seconds a sensor's speed change lasts.
    float slowDownDuration = 0.5f;
    // The lowest torque factor while the AI's own turbo runs.
    float turboTorque = 1.0f;
    float frontMinTorque = 1.0f;
    float backMinTorque = 1.0f;
    // Off until 1.2 s of real time after enabling.
    bool sensorsActive = false;
    // The racer of this car when it is a rival.
    Core::CarRacer* rival = nullptr;
    float optimizationDiff = 0.0f;
    // Seconds each left-side (and rear) sensor, 1..5, has been seeing something; avoidSag the same on the right.
    std::array<float, 5> avoidSol{};
    std::array<float, 5> avoidSag{};

    // The rival set-up. Without the player's car yet, the tuning runs once that car exists.
    virtual void Init(CarController* owner, Core::Difficulty value);
    // The tuning for the race and the player; also the engine's set-up for a computer driver.
    virtual void SetDifficulty(Core::Difficulty value);
    // The difficulty table, the new players' softening, the catch-up distance and the big cars' bonus.
    void ApplyDifficulty(Core::Difficulty value, const Tuning& tuning);
    // Subscribes to the car's turbo once, however often it is called; arms the sensors when enabling.
    void SetEnabled(bool enable) override;
    void Update(float deltatime) override;
    void FixedUpdate(float deltaTime) override;
    void Deserialize(const engine::Json& data) override;

    void OnTurboStateChanged(bool state);
    void CheckTurbo();
    void EndTurbo();
    void CalculateDistanceToPlayer();
    void CheckOptimization(float deltatime);
    // The ten rays of one physics step and their effects.
    void Sensors();
    // The catch-up torque factor by difficulty, with the turbo attempt and the turbo floor.
    float CatchUpTorque();
    // The share of its target speed a rival keeps while the player boosts.
    float BoostSpeedPercent() const;
    // The larger of the left and right avoidance, the right side on a tie; 0 when neither sees anything.
    float AvoidAngle() const;
    // The origins, directions and lengths of the ten rays for the car's pose.
    std::array<engine::Ray, SensorCount> SensorRays(const engine::Vector3& position, const engine::Vector3& up,
                                                    const engine::Vector3& forward, const engine::Vector3& right) const;
    // A box around the car that holds every ray whole.
    engine::Bounds SensorReach(const engine::Vector3& position, const engine::Vector3& up,
                               const engine::Vector3& forward, const engine::Vector3& right);
    float SensorLength(int sensor) const;
    // Applies one ray's table row to its hits; none means the ray found nothing.
    void ApplySensor(int sensor, int hits);

private:
    // Where the rays reach in the car's frame: ahead of the position (negative behind it) and to either side.
    struct SensorShape {
        std::array<float, 6> geometry{};
        float behind = 0.0f;
        float ahead = 0.0f;
        float aside = 0.0f;
        float slack = 0.0f;
    };
    // The shape for the sensor geometry as it is, worked out again only when the geometry changed.
    const SensorShape& ReachShape();
    std::optional<SensorShape> shape;

    // A car hit's closeness, 0 at the front ray's length and 1 at the origin.
    float Closeness(float distance) const;
    void ApplyCarHit(int sensor, const engine::RaycastHit& hit);
    void ApplyBarrierHit(int sensor, const engine::RaycastHit& hit);
    void SetDesiredSpeed(float percent, float time);
    float& Counter(int sensor);
    engine::Task<void> WaitForPlayerCar();
};

} // namespace Module::Cars
