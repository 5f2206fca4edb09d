#pragma once

#include "cars/controller/CarTuning.h"
#include "cars/controller/CrashSlowMotion.h"
#include "cars/controller/Driver.h"
#include "cars/controller/FinishStyle.h"
#include "cars/controller/ICar.h"
#include "cars/controller/RaceState.h"
#include "cars/presentation/CarReading.h"
#include "cars/race/Difficulty.h"
#include "cars/race/DriftGate.h"
#include "cars/race/GamePhase.h"
#include "cars/race/RoadSurface.h"
#include "cars/race/SpawnPlace.h"
#include "cars/wheels/RoadTag.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class RigidBody;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace OstrelLib::MeshSnapping {
class MeshSnap;
}

namespace Module::Core {
class CarRacer;
} // namespace Module::Core

namespace Module::Cars {

class AI;
class AntiRollBar;
class Arcade;
class Assists;
class Car;
class DriftModule;
class Engine;
class HiSpeedModule;
class Inputs;
class SkidCalculus;
class CarSoundSeam;
class TurboModule;
class CarVisualsSeam;
class WaypointTracker;
class Wheels;

// Makes one car object drive: the player's race car, a rival, the garage car, a versus-screen car or the podium
// car. It sits on the car's root next to its rigid body, finds the named parts of the car model once, owns the
// driving submodules and ticks them in a fixed order every frame and physics step; a set-up gives it its role.
//
// Data: the player-loop run triggers, "ignoreCollisionEffects", "introMotorTorque", and each module's editor values
// under "inputs", "assists", "engine", "skidCalculus", "arcade", "ai" and "tracker".
class CarController : public OstrelLib::PlayerLoop::PlayerLoopMono,
                      public OstrelLib::PlayerLoop::IUpdate,
                      public ICar,
                      public OstrelLib::PlayerLoop::IFixedUpdate,
                      public engine::ICollisionListener {
public:
    static constexpr const char* TypeName = "CarController";

    // The named children of a car model.
    static constexpr const char* UsernamePivotName = "{Username}";
    static constexpr const char* RoughnessPivotName = "{Roughness}";
    static constexpr const char* SuspensionPivotName = "{Suspension}";
    static constexpr const char* RallyCameraTpsName = "{Rally_Camera_TPS}";
    static constexpr const char* DriftCameraTargetName = "{Drift_Camera_TPS}";
    static constexpr const char* CameraFpsName = "{Camera_FPS}";
    static constexpr const char* COMName = "{COM}";
    static constexpr const char* ExhaustName = "{Exhaust}";
    static constexpr const char* Exhaust2Name = "{Exhaust2}";
    static constexpr const char* DustPivotName = "{Dust}";
    static constexpr const char* PivotTargetParentName = "{PIVOTS}";
    static constexpr const char* BodyPivotName = "{Body}";
    static constexpr const char* BodyMeshName = "{BodyMesh}";
    static constexpr const char* GlassMeshName = "{Glass}";
    static constexpr const char* DynamicShadowName = "{Shadow}";
    static constexpr const char* AOShadowName = "{AO}";
    static constexpr const char* LightName = "{Light}";
    static constexpr const char* FrontLightName = "{FrontLight}";
    static constexpr const char* StopLightName = "{StopLight}";
    static constexpr const char* RoadShadowName = "{RoadShadowCam}";

    static constexpr float recoverSpeedThreshold = 3.0f;
    static constexpr float defaultRecoverTimeout = 1.5f;
    static constexpr float notGroundedRecoverTimeout = 2.0f;
    static constexpr double CRASH_FORCE_LIMIT = 9e11;
    static constexpr int CRASH_TIMEOUT = 1500;

    // The body a car gets when its model has none.
    static constexpr float DefaultMass = 1200.0f;

    // Raised once on the last lap past 81 % of the race, then emptied; the race's scene objects set it.
    static inline StaticEvent<Callback<>> OnHalfPathComplete;

    // Submodules, created with the controller (the per-race modules by the race set-ups).
    Driver driver = Driver::AutoPilot;
    std::unique_ptr<AI> ai;
    std::unique_ptr<WaypointTracker> WP_Tracker;
    std::unique_ptr<Assists> assists;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SkidCalculus> skidCalculus;
    std::unique_ptr<Inputs> inputs;
    std::unique_ptr<Arcade> arcade;
    std::unique_ptr<CarVisualsSeam> visuals;
    std::unique_ptr<CarSoundSeam> sound;
    std::unique_ptr<TurboModule> turbo;
    std::unique_ptr<DriftModule> drift;
    std::unique_ptr<HiSpeedModule> hiSpeed;

    // The start ramp owns ParticleFactor while this is set.
    bool visualsManipulating = false;
    // Set and cleared by the race start's manual-rev control: the engine revs and the wheels spin on the spot.
    bool manualRevRunning = false;
    // The physics step's sweep ahead hit something that is not road.
    bool willCollide = false;
    bool isCollidingBarrier = false;
    // 0..1 of the top speed, every frame.
    float SpeedFactor = 0.0f;
    // False while a boost runs and until 0.35 s after it.
    bool IsTurboTimeout = true;
    // 0..1 strength of the car's dust and smoke.
    float ParticleFactor = 0.0f;
    // The steering scale the inputs apply.
    float turboSteering = 1.0f;
    // The catalogue car.
    const Car* Data = nullptr;
    engine::Vector3 COM_OriginalPosition;

    // The parts of the car model.
    engine::Ref<engine::RigidBody> Rigid;
    engine::Ref<engine::SkinnedMeshRenderer> BodyMesh;
    engine::Ref<engine::MeshRenderer> GlassMesh;
    engine::Ref<OstrelLib::MeshSnapping::MeshSnap> DynamicShadow;
    engine::Ref<OstrelLib::MeshSnapping::MeshSnap> AOShadow;
    engine::Ref<OstrelLib::MeshSnapping::MeshSnap> FrontLight;
    engine::Ref<OstrelLib::MeshSnapping::MeshSnap> StopLight;
    engine::Ref<engine::MeshRenderer> Light;
    // The road-shadow camera's object.
    engine::Ref<engine::Transform> RoadShadowCam;
    engine::Ref<engine::Transform> SuspensionPivot;
    // The chase camera's target; the root when the model has none.
    engine::Ref<engine::Transform> RallyCameraTarget;
    engine::Ref<engine::Transform> DriftCameraTarget;
    engine::Ref<engine::Transform> COM;
    engine::Ref<engine::Transform> ExhaustPivot;
    engine::Ref<engine::Transform> Exhaust2Pivot;
    engine::Ref<engine::Transform> DustPivot;
    // The first-person camera's point on the car model; the race cameras place their marker by it.
    engine::Ref<engine::Transform> FpsCameraTarget;
    engine::Ref<Wheels> wheels;

    Callback<> OnCollided;
    Callback<> OnCollidedBarrier;
    Callback<> OnCarCrash;
    Callback<> OnCarRecovering;

    bool introComplete = false;
    bool inDriftZone = false;
    FinishStyle finishStyle = FinishStyle::Drive;

    // The body's motion, cached every physics step; "local" is in the car's axes (x right, y up, z forward).
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;
    float angularVelocityY = 0.0f;
    float velocityMagnitude = 100.0f;
    float localForwardVelocity = 0.0f;

    // The recovery check found the car driving the wrong way; the high-speed module reads it.
    bool isWrongWay = false;
    // Game time of the last handled hit; the turbo and the assists read it.
    float lastCollision = 0.0f;

    bool turboModuleEnabled = true;
    bool driftModuleEnabled = true;
    bool hiSpeedModuleEnabled = true;
    // A garage, versus-screen or podium car.
    bool isMenuCar = false;
    std::optional<Core::SpawnPlace> spawnpoint;

    CarController();
    ~CarController() override;

    // The car interface.
    engine::Vector3 GetPosition() const override;
    void SetAssistPaused(bool paused) override;
    bool HasJokerPath() const override { return hasJokerPath; }
    bool HasCollision() const override { return hasCollision; }
    bool IsCrashing() const override { return isCrashing; }
    bool IsRecovering() const override { return isRecovering; }
    engine::Transform* Self() const override { return self.Get(); }
    void SetManualRevStatus(Core::ManualRevStatus status) override;
    Core::CarRacer* RacerData() const override { return _racerData; }
    float GetProgressDistance() const override;
    float GetRealProgressDistance() const override;
    float GetJokerProgressDistance() const override;
    float LapLength() const override;
    RaceState State() const override { return _state; }
    void SetState(RaceState state) override;
    void PlayIntro(int delayStartMs, int delayCompleteMs) override;
    engine::Transform* GetUsernamePivot() const override { return UsernamePivot.Get(); }
    // The pivots the arcade module turns.
    engine::Transform* GetBodyPivot() const { return BodyPivot.Get(); }
    engine::Transform* GetRoughnessPivot() const { return RoughnessPivot.Get(); }
    void SetActive(bool active, Driver value) override;
    void DestroyCar() override;

    // The racer owns itself; it must outlive its car or unlink itself first.
    virtual void SetRacerData(Core::CarRacer* racer) { _racerData = racer; }
    virtual void SetSelf(engine::Transform* value) { self = value; }
    virtual void SetHasCollision(bool value) { hasCollision = value; }
    virtual void SetIsCrashing(bool value) { isCrashing = value; }
    virtual void SetIsRecovering(bool value) { isRecovering = value; }
    virtual void SetHasJokerPath(bool value) { hasJokerPath = value; }
    // The whole race: one lap without a racer, else the racer's laps.
    virtual float PathLength() const;
    // Driven: the inputs and submodules run in full.
    virtual bool Active() const { return active; }
    virtual void SetActiveFlag(bool value) { active = value; }
    virtual bool IsPlayer() const { return misPlayer; }
    // The player's car goes to the Car layer with a "Player" collider, a rival's to AI with an "AI" collider.
    virtual void SetIsPlayer(bool value);

    // The frame and physics ticks. In the physics tick: the anti-roll bars (on the wheel hits of the step before),
    // the wheel set, then the car's own step; in the frame tick: the wheel set, then the car.
    void OnUpdate() override;
    void OnFixedUpdate() override;
    // The player's driving options and the track's rules as the modules read them.
    const CarTuning& Tuning() const { return tuning; }
    // What presentation reads of the car this frame.
    const CarReading& Reading() const { return reading; }
    // The game manager's phase as its phase event last gave it, taken from the game manager at wake-up; empty without
    // a game manager. A frame tick takes it once at its start, so a phase raised during a tick counts from the next.
    std::optional<Core::Phase> GamePhase() const { return gamePhase; }

    // The race set-ups step the wheel set and the anti-roll bars inside these ticks, while they run.
    bool StepsWheels() const { return stepsWheels && !Paused() && IsActiveAndEnabled(); }

    // Finds the named parts once; later calls re-apply the catalogue car's set-up and clear attached effects.
    void InitHierarchy(bool force);
    void SetPlayerForGame(FinishStyle style, const Core::SpawnPlace& spawn, bool ghostRivals);
    void SetRivalForGame(Core::CarRacer& rival, const Core::SpawnPlace& spawn, Core::Difficulty difficulty);
    void SetPlayerForMenu(engine::Transform* spawn);
    void SetForVS(bool isPlayer, engine::Transform* spawn);
    void SetPlayerForPodium(engine::Transform* spawn);
    // Not driven, not racing, at rest, with fresh driving state.
    void Clear();
    void DOTrackSettings();

    // The road the wheels voted for, or the track's plain road; the car's own pointer, which a road change replaces.
    const std::shared_ptr<const RoadSurface>& CurrentRoadSettings();
    void ChangeRoadSettings(std::shared_ptr<const RoadSurface> settings);

    // Absolute local forward velocity, m/s.
    float GetSpeed() const;
    float GetSpeedSigned() const { return localForwardVelocity; }
    // The body's velocity in the car's axes, as the last physics step cached it; the wheel set reads its side slide.
    const engine::Vector3& LocalVelocity() const { return localVelocity; }
    bool IsMovingReverseDir() const { return localForwardVelocity < -0.12f; }
    // Race progress 0..1; 0 while the race has no length.
    float GetPathRate() const;
    // The body's mass; 1200 without a body.
    float GetMass() const;
    static float KineticEnergy(const engine::RigidBody& body);
    RoadTag GetRoad() const;
    // More than one wheel touches the ground.
    bool AnyOnGround() const;
    bool IsDuplicatedCar() const;
    engine::Material* GetBodyMaterial();
    engine::Material* GetGlassMaterial();
    float ExtendSizeZ() const { return extendSizeZ; }

    void ResetCOM();
    void ResetDustPivot();
    void ResetDustPivotSmooth(float delay);
    void SetDustPivotPos(const engine::Vector3& offset);

    // The turbo.
    bool TurboModuleExists() const;
    bool IsTurboRunning() const;
    float GetTurboFactor() const;
    bool TurboModuleReady() const;
    bool DriftModuleReady() const;
    bool HiSpeedModuleReady() const;
    void PerformTurbo();
    void OnTurboStateChanged(bool state);

    // Collisions, crash and recovery.
    void SetIgnoreCollision(bool ignore);
    // More than a second since the last handled hit.
    bool CollisionTimeout() const;
    void CheckRecovery();
    void CheckIgnoreCollision();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void ClearRecoverVars();
    // Scenery close ahead that the car is too heavy and fast to touch.
    bool CheckWillCrash();
    // The player's crash: slow motion for 1.5 s of real time, then the recovery.
    engine::Task<void> Crash();
    // Puts the car back on the racing line.
    engine::Task<void> RecoverAsync();

    // The race's timeline.
    using PlayerLoopMono::SetPaused;
    void SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete);
    void ChangeDriver(Driver value);
    void OnGameWillResume();
    void StartTutorial();
    void EndTutorial();
    void TutorialComplete();
    void OnDriftSegmentTigger(const Core::DriftGate& trigger);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The parts' lookups of the first InitHierarchy.
    void FindHierarchy();
    void DataSettings();
    void ClearHierarchy();
    // The set-ups' shared steps.
    void PlaceAt(const engine::Vector3& position, const engine::Quaternion& rotation);
    void StopBody();
    // The race visuals and the sound, each after its delay of real time.
    void ScheduleRaceVisualsAndSound(float visualsDelay, float soundDelay);
    void DestroyRaceModules();
    void TakeTurboFromTemplate(Core::CarRacer* racer);
    engine::Task<void> WaitForTrackSettings();
    engine::Task<void> SetKinematicAsync();
    // The start ramp of the player's dust.
    engine::Task<void> ManipulateVisuals();
    engine::Task<void> EnableSoundAfterStartDelay();
    // The racer's rank at the tutorial's end, when the car has a racer.
    void SetTutorialRank(int rank);
    engine::Task<void> PlayerIntro(int delayStartMs, int delayCompleteMs);
    engine::Task<void> RivalIntro();
    // Where the player's intro drive stops, on the ground plane; empty when nothing says.
    std::optional<engine::Vector3> IntroStopPoint() const;
    // The squared ground distance from the car's nose to the stop point.
    float IntroDistance(const engine::Vector3& stop) const;
    // Inside the torque distance at rest: with no torque left the car will come no closer.
    bool StoppedShortOfIntroStop(float squaredDistance) const;
    void ApplyIntroTorques();
    // Started or OutOfDriftZone.
    bool IsRacing() const;
    // A new contact with a car or a barrier: contact mass, sounds, effects and the push down.
    void OnHit(const engine::Collision& collision);
    // Crash, recovery or damage for a contact while the car is hit; answers whether the hit reset the car.
    bool JudgeHit(const engine::Collision& collision);

    void UpdateSpeedFactor();
    void CheckLastLap();
    // Whether the race ticks step the wheels and the anti-roll bars; a menu car's tick themselves.
    void StepWheels(bool value);
    // Takes the tuning again from the input layer and the track settings.
    void RefreshTuning();
    // Fill the reading before the visuals tick, and again with the engine sound's speed before the sound ticks.
    void ReadCar();
    void ReadCarForSound();
    void OnGamePhaseChanged(Core::Phase phase);

    Core::CarRacer* _racerData = nullptr;
    engine::Ref<engine::Transform> self;
    bool inited = false;
    bool hasCollision = false;
    bool isCrashing = false;
    bool isRecovering = false;
    bool hasJokerPath = false;
    bool active = false;
    bool misPlayer = false;
    RaceState _state = RaceState::None;
    float extendSizeZ = 0.0f;
    // The body mesh's place and heading in the car's own space, with the body pivots at rest.
    struct RestingBody {
        engine::Vector3 position;
        engine::Vector3 forward;
    };
    std::optional<RestingBody> restingBody;
    CrashSlowMotion crashSlowMotion;
    bool stepsWheels = false;
    CarTuning tuning;
    CarReading reading;
    std::optional<Core::Phase> gamePhase;

    // mass x gravity x 0.25, from wake-up; a collision pushes down with 0.3 of it.
    float referenceDownforce = 0.0f;
    float originalRigidMass = 0.0f;
    // From the car's data: car-to-car hits skip the hit effects.
    bool ignoreCollisionEffects = false;
    // The recovery check: how long its condition has lasted and must last, and its timers.
    bool isOffroad = false;
    bool shouldRecover = false;
    float waitForRecoverSeconds = 0.0f;
    float recoverTimeout = defaultRecoverTimeout;
    float wrongWayCheckTimer = 0.0f;
    float offroadTimer = 0.0f;
    // The contacts: the other side is a car, the barrier timers, the time left on the ignore-collision layer, and
    // the last hit's strength, crash threshold and squared relative speed.
    bool isCollidingWithCar = false;
    float checkLastCollidingTime = 0.0f;
    float collidingTimer = 0.0f;
    float ignoreCollisionTimer = 0.0f;
    double collisionForce = 0.0;
    double crashLimit = 0.0;
    float collisionVelocity = 0.0f;

    // Parts of the car model that only the controller and the arcade module use.
    engine::Ref<engine::Transform> RoughnessPivot;
    engine::Ref<engine::Transform> BodyPivot;
    engine::Ref<engine::Transform> BodyMeshTransform;
    engine::Ref<engine::Transform> UsernamePivot;
    // The body collider: the first capsule among the active children, else the first mesh collider.
    engine::Ref<engine::Collider> carCollider;

    // The frame's and the physics step's time steps, as the last ticks took them.
    float deltaTime = 0.02f;
    float fixedDeltaTime = 0.03f;
    // The rest of the motion the physics step caches.
    engine::Vector3 localVelocity;
    engine::Vector3 _prevLocalVelocity;
    engine::Vector3 localAcceleration;
    float localForwardAcceleration = 0.0f;
    // The body's motion a pause saved.
    engine::Vector3 beforeVelocity;
    engine::Vector3 beforeAngularVelocity;
    // The last-lap event is still armed.
    bool checkHalfPathRate = true;
    // The wheel torques of the start-line intro.
    float introMotorTorque = 2200.0f;
    float introBrakeTorque = 0.0f;
    // The dust pivot's place once the part lookup put it there.
    engine::Vector3 dustPivotOriginalPos;
    // Backs CurrentRoadSettings.
    std::shared_ptr<const RoadSurface> _road;

    std::vector<engine::Ref<AntiRollBar>> antiRollBars;

    // The tests prime and read this bookkeeping through it.
    friend struct CarControllerProbe;
};

} // namespace Module::Cars
