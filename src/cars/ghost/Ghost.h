#pragma once

#include "cars/controller/ICar.h"
#include "cars/ghost/AISpeedProfile.h"
#include "cars/race/Difficulty.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/math/Vector3.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <array>
#include <memory>

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

namespace Module::Core {
class CarRacer;
} // namespace Module::Core

namespace Module::Cars {

class CarController;
class WaypointTracker;

// The lightweight rival of endurance races: no rigid body and no wheels of its own, it moves its transform along
// the racing line. Each physics step it brakes its top speed by the caution between its heading and the line's,
// scales it by the intensity its catch-up rule sets every frame, eases toward it, steers at its tracker's target
// (with random side offsets, a slow weave and a push away from walls) and drives a circular arc. Four short rays
// hold it at road height; its body pivot turns toward the line later than the ghost itself.
//
// Data: the nine profiles "easySlow" ... "highHigh", "topSpeedKMH", "brakingIntensity", "cautionAngle",
// "maxSteeringAngle", "minGripAmount", "maxGripAmount", "randomInterval", "roadLayer", "obstacleLayer" and the
// tracker's values under "tracker".
class Ghost : public OstrelLib::PlayerLoop::PlayerLoopMono,
              public OstrelLib::PlayerLoop::IUpdate,
              public OstrelLib::PlayerLoop::IFixedUpdate,
              public ICar {
public:
    using AISpeedProfile = Module::Cars::AISpeedProfile;

    static constexpr const char* TypeName = "Ghost";
    static constexpr const char* BadgePivotName = "{Username}";
    static constexpr const char* BodyPivotName = "{BodyPivot}";
    static constexpr const char* FL_NAME = "FL";
    static constexpr const char* FR_NAME = "FR";
    static constexpr const char* RL_NAME = "RL";
    static constexpr const char* RR_NAME = "RR";
    static constexpr float rayOriginOffset = 3.0f;
    static constexpr float mass = 600.0f;
    static constexpr float damper = 8.0f;
    static constexpr float axleDistance = 1.0f;
    static constexpr float collisionDetectionInterval = 0.2f;
    static constexpr float longDistSpeed = 0.4f;

    // The ghost indices of the race that get the slow and the medium profile; drawn by the first ghost.
    static inline int slowInd = 0;
    static inline int mediumInd = 1;
    static inline const bool indicesResetRegistered = engine::StaticState::AddReset([] {
        slowInd = 0;
        mediumInd = 1;
    });

    AISpeedProfile easySlow, easyMed, easyHigh, mediumSlow, mediumMed, mediumHigh, highSlow, highMed, highHigh;
    // Replaced at set-up by the player car's top speed.
    int topSpeedKMH = 120;
    // The share of the top speed given up at full caution.
    float brakingIntensity = 0.4f;
    // The heading difference, degrees, at which caution is full.
    float cautionAngle = 70.0f;
    float maxSteeringAngle = 12.0f;
    // The steering factor at no caution and at full caution.
    float minGripAmount = 0.3f;
    float maxGripAmount = 0.6f;
    float randomInterval = 2.0f;
    std::unique_ptr<WaypointTracker> WP_Tracker;
    int roadLayer = 0;
    int obstacleLayer = 0;
    // m/s.
    float TopSpeed = 0.0f;
    // 0..1, every step.
    float caution = 0.0f;
    bool grounded = false;
    float speedIntensity = 0.0f;
    engine::Vector3 selfDownwards;
    engine::Vector3 gravity;
    engine::Vector3 totalGravity;
    float currentSpeed = 0.0f;
    float currentSteeringAngle = 0.0f;
    float neg = 1.0f;
    float innerRadius = 0.0f;
    float currentRadius = 0.0f;
    float wallSteer = 0.0f;
    float desiredSpeed = 0.0f;
    float collisionDetectionTimer = 0.0f;
    float orgTopSpeed = 0.0f;
    float deltaTime = 0.02f;
    // Airborne time since the last recovery.
    float notGroundedTimer = 0.0f;
    float randomTimer = 0.0f;
    float randomSpeed = 1.0f;
    float introSpeed = 0.0f;
    bool introPlaying = true;
    engine::Vector3 targetPosition;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> BODY_PIVOT;
    engine::Ref<engine::Transform> BADGE_PIVOT;
    engine::Ref<engine::MeshRenderer> mesh;
    // FL, FR, RL, RR.
    std::array<engine::Ref<engine::Transform>, 4> wheels;
    // Metres.
    float randomSteeringSide = 0.0f;
    // Lap length x target laps.
    float pathLength = 0.0f;
    Core::Difficulty difficulty = Core::Difficulty::Easy;
    Core::CarRacer* rival = nullptr;
    bool ready = false;
    float pathRate = 0.0f;
    float distanceRate = 0.0f;
    float minCompetitivity = 0.0f;
    float addCompetitivity = 0.0f;
    float maxDistance = 0.0f;
    float oran = 0.0f;
    float signedDistanceToPlayer = 0.0f;
    float distanceToPlayer = 0.0f;
    float accelSpeed = 3.0f;
    float deccelSpeed = 3.0f;
    bool turboRunning = false;
    bool turboModuleActive = false;
    float turboChargeTimer = 0.0f;
    float turboChargeInterval = 0.0f;
    float turboPerformDuration = 0.0f;
    float turboPerformTime = 0.0f;
    engine::Ref<engine::Transform> BodyMeshTransform;
    float ExtendSizeZ = 0.0f;
    // The weave's noise seed.
    float randomPerlIn = 0.0f;
    float turboSpeed = 1.0f;
    float backSpeed = 0.0f;
    float frontSpeed = 0.0f;
    AISpeedProfile profile;

    Ghost();
    ~Ghost() override;

    // The race set-up at the rival's difficulty; index counts the ghosts of the race from 0.
    void SetForGame(Core::CarRacer& racer, Core::Difficulty racerDifficulty, int index);
    void Pause(bool paused);
    bool IsVisible() const;
    // The current player racer's car.
    static CarController* PlayerCar();

    // The car interface.
    engine::Vector3 GetPosition() const override;
    void SetAssistPaused(bool paused) override { (void)paused; }
    bool HasJokerPath() const override { return hasJokerPath; }
    bool HasCollision() const override { return hasCollision; }
    bool IsCrashing() const override { return isCrashing; }
    bool IsRecovering() const override { return isRecovering; }
    engine::Transform* Self() const override { return self.Get(); }
    void SetManualRevStatus(Core::ManualRevStatus status) override;
    Core::CarRacer* RacerData() const override { return racerData; }
    float GetProgressDistance() const override;
    float GetRealProgressDistance() const override;
    float GetJokerProgressDistance() const override;
    float LapLength() const override;
    RaceState State() const override { return state; }
    void SetState(RaceState value) override { state = value; }
    void PlayIntro(int delayStartMs, int delayCompleteMs) override;
    engine::Transform* GetUsernamePivot() const override { return BADGE_PIVOT.Get(); }
    void SetActive(bool active, Driver driver) override;
    void DestroyCar() override;

    bool IsPlayer() const { return isPlayer; }
    void SetIsPlayer(bool value) { isPlayer = value; }
    void SetSelf(engine::Transform* value) { self = value; }
    float PathLength() const { return pathLength; }
    void SetRacerData(Core::CarRacer* racer) { racerData = racer; }
    void SetHasCollision(bool value) { hasCollision = value; }
    void SetIsRecovering(bool value) { isRecovering = value; }
    void SetIsCrashing(bool value) { isCrashing = value; }
    void SetHasJokerPath(bool value) { hasJokerPath = value; }
    bool Active() const { return active; }
    void SetActiveFlag(bool value) { active = value; }

    void OnUpdate() override;
    void OnFixedUpdate() override;
    void Deserialize(const engine::Json& data) override;

    // The first ghost's draw of the slow and medium slots for the whole race.
    static void DrawSlots();
    // The template's profile for the difficulty and ghost index (the impossible one is drawn anew).
    AISpeedProfile SelectProfile(Core::Difficulty value, int index);
    // Takes over a profile's speeds and catch-up constants.
    void Devsir(const AISpeedProfile& value);
    void CachePivots();
    void Reset();
    // The catch-up rule: the speed intensity from the gap to the player, with the turbo.
    void CheckChallenge();
    void CalculateProgressToPlayer();
    void CheckTurbo();
    void SetRandomValues();
    void Gravity_CollisionDetection();
    // The wall rays behind the ghost, every collisionDetectionInterval.
    void CheckWalls();
    void Recover(float delta);
    void Move();
    float CalculateSteeringRadius();
    void OnIntroComplete();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    float Ratio(float k) const;
    void RaiseTurboState(bool value);
    void TurnBodyPivot();
    void DriveArc();

    Core::CarRacer* racerData = nullptr;
    engine::Ref<engine::Transform> self;
    RaceState state = RaceState::None;
    bool isPlayer = false;
    bool hasCollision = false;
    bool isRecovering = false;
    bool isCrashing = false;
    bool hasJokerPath = false;
    bool active = false;
};

} // namespace Module::Cars
