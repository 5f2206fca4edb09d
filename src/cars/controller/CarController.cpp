/*
 * Creates a car's modules, finds the parts of its model and prepares it for a race, the garage,
 * the versus screen or the podium. OnCreate finds the parts, notes the original mass and
 * subscribes to the events that refresh the cached tuning. A race set-up places the car, clears
 * the last run's state, initializes the modules and only then starts the updates. The display
 * set-ups leave the body to physics for a moment and then freeze it as kinematic, which the next
 * race set-up has to undo.
 */
#include "cars/controller/CarController.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/modules/AI.h"
#include "cars/modules/Arcade.h"
#include "cars/modules/Assists.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/Engine.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/race/CarRacer.h"
#include "cars/race/TrackView.h"
#include "cars/services/GameManagerServices.h"
#include "cars/services/GameModeServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/Tags.h"
#include "foundation/input/InputManager.h"
#include "foundation/meshsnapping/MeshSnap.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/SearchUtil.h"

#include <exception>

namespace Module::Cars {

using OstrelLib::Utils::SearchUtil;

namespace {

// The dust pivot's place on every car model.
constexpr engine::Vector3 DustPivotPosition{0.0f, 0.19f, 0.6f};
// Display cars steer their front wheels a little.
constexpr float DisplaySteer = 12.0f;

template <typename T> T* FindPart(engine::Transform* root, const char* name) {
    return SearchUtil::FindRecursive<T>(root, name, false);
}

engine::Transform* FindNode(engine::Transform* root, const char* name) {
    return SearchUtil::FindRecursive(root, name, false);
}

// Searches for the renderer on first use and keeps it in the caller's field, so later calls skip
// the tree walk. A failed search leaves the field empty, gives null and is tried again on the next
// call.
template <typename R>
engine::Material* SharedMaterialOf(engine::Ref<R>& cached, engine::Transform* root, const char* name) {
    if (!cached) {
        cached = FindPart<R>(root, name);
    }
    return cached ? cached->SharedMaterial() : nullptr;
}

// The fold over the comma operator runs strictly left to right, so the order of arguments at the
// call is the order of initialization.
template <typename... Modules> void InitializeModules(CarController* car, const Modules&... modules) {
    (modules->Initialize(car), ...);
}

template <typename... Modules> void EnableModules(bool enable, const Modules&... modules) {
    (modules->SetEnabled(enable), ...);
}

// The parent itself stays, so a pivot can take new effects afterwards.
void DestroyChildren(engine::Transform* parent) {
    if (!parent) {
        return;
    }
    for (engine::Transform* child : parent->Children()) {
        engine::Destroy(&child->GetSceneObject());
    }
}

} // namespace

// The modules made here serve the car through all its set-ups. Drift, turbo and hi-speed are left
// out because each race decides whether to create them. Visuals and sound come from the current
// presentation services, which must be in place before a car is constructed.
CarController::CarController()
    : ai(std::make_unique<AI>()), WP_Tracker(std::make_unique<WaypointTracker>()), assists(std::make_unique<Assists>()),
      engine(std::make_unique<Engine>()), skidCalculus(std::make_unique<SkidCalculus>()),
      inputs(std::make_unique<Inputs>()), arcade(std::make_unique<Arcade>()),
      visuals(CarPresentationServices::Current().CreateVisuals()),
      sound(CarPresentationServices::Current().CreateSound()) {}

// Defined in this file, where the module headers are included, so that the module types are
// complete when their owners are destroyed.
CarController::~CarController() = default;

void CarController::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    ignoreCollisionEffects = engine::JsonValue(data, "ignoreCollisionEffects", ignoreCollisionEffects);
    introMotorTorque = engine::JsonValue(data, "introMotorTorque", introMotorTorque);
    // A missing section becomes an empty object, so the Deserialize of each module below still
    // runs.
    const auto section = [&data](const char* key) { return engine::JsonValue(data, key, engine::Json::object()); };
    inputs->Deserialize(section("inputs"));
    assists->Deserialize(section("assists"));
    engine->Deserialize(section("engine"));
    skidCalculus->Deserialize(section("skidCalculus"));
    arcade->Deserialize(section("arcade"));
    ai->Deserialize(section("ai"));
    WP_Tracker->Deserialize(section("tracker"));
}

void CarController::OnCreate() {
    PlayerLoopMono::OnCreate();
    // Has to come before the mass is read, since it finds the rigid body or adds one.
    InitHierarchy(false);
    originalRigidMass = Rigid ? Rigid->Mass() : DefaultMass;
    // A quarter of the car's weight: 1000 kg under a gravity of 9.81 gives about 2452 N.
    referenceDownforce = originalRigidMass * engine::Physics::Gravity().Magnitude() * 0.25f;
    Core::GameManagerServices::OnGameWillResume.Add(this, &CarController::OnGameWillResume);
    // The phase is read once by hand; from here on the event keeps gamePhase up to date.
    gamePhase = Core::GameManagerServices::Current().GamePhase();
    Core::GameManagerServices::OnGamePhaseChanged.Add(this, &CarController::OnGamePhaseChanged);
    InputManager::OnDrivingOptionsChanged.Add(this, &CarController::RefreshTuning);
    PlayerDB::OnAssistStateChanged.Add(this, &CarController::RefreshTuning);
    RefreshTuning();
}

void CarController::OnGamePhaseChanged(Core::Phase phase) {
    gamePhase = phase;
}

// Gathers the driving options, assists and track values in one cached set. It runs on creation, on
// option and assist events and when track settings are applied, so a source that changes at
// another moment does not show until the next run. Without a track the track flags are false and
// the track numbers 0.
void CarController::RefreshTuning() {
    tuning.tilt = InputManager::TiltActive();
    tuning.autoThrottle = InputManager::AutoThrottle();
    tuning.autoHandbrake = InputManager::AutoHandbrake();
    tuning.assists = PlayerDB::Settings().assists;
    const TrackView* track = TrackView::Current();
    tuning.onTrack = track != nullptr;
    tuning.offroadCheckEnabled = track && track->offroadCheckEnabled;
    tuning.offroadRecoverForce = track ? track->offroadRecoverForce : 0.0f;
    tuning.comZ = track ? track->comZ : 0.0f;
    tuning.snowy = track && track->atmosphere == Core::Atmosphere::Snowy;
}

// Undoes the four subscriptions of OnCreate; an event added there needs its removal here, or it
// would keep a pointer to a destroyed car.
void CarController::OnDestroy() {
    Core::GameManagerServices::OnGameWillResume.Remove(this, &CarController::OnGameWillResume);
    Core::GameManagerServices::OnGamePhaseChanged.Remove(this, &CarController::OnGamePhaseChanged);
    InputManager::OnDrivingOptionsChanged.Remove(this, &CarController::RefreshTuning);
    PlayerDB::OnAssistStateChanged.Remove(this, &CarController::RefreshTuning);
    visuals->Release();
    // The turbo click list is shared by all cars. A rival that cleared it on its way out would
    // take away the player's handler.
    if (IsPlayer()) {
        InputManager::RunOnTurboClick.Clear();
    }
    PlayerLoopMono::OnDestroy();
}

// The car model's parts.

void CarController::InitHierarchy(bool force) {
    (void)force;
    DataSettings();
    // A car that already has its parts keeps them: it only sheds leftover effects and gets its
    // centre of mass pivot back.
    if (inited) {
        ClearHierarchy();
        return;
    }
    inited = true;
    FindHierarchy();
}

// Parts behind a null test keep an earlier assignment; the first-person and drift camera targets
// are looked up regardless. A part that is not found stays null and its users have to test for it,
// except for the rigid body, which is added, and the rally camera target, which falls back to the
// root.
void CarController::FindHierarchy() {
    if (!Rigid) {
        Rigid = GetSceneObject().GetComponent<engine::RigidBody>();
    }
    if (!self) {
        self = &GetTransform();
    }
    engine::Transform* root = self.Get();
    if (!carCollider) {
        // A capsule is preferred; a mesh collider is taken only when the model has no capsule.
        engine::Collider* capsule = GetSceneObject().FindInChildren<engine::CapsuleCollider>();
        carCollider = capsule ? capsule : GetSceneObject().FindInChildren<engine::MeshCollider>();
    }
    // After this block Rigid is set for certain, which the centre of mass step below relies on
    // without a test.
    if (!Rigid) {
        auto& body = GetSceneObject().AddComponent<engine::RigidBody>();
        body.SetMass(DefaultMass);
        body.SetDrag(0.03f);
        body.SetAngularDrag(0.0f);
        body.SetUseGravity(true);
        body.SetIsKinematic(false);
        body.SetInterpolation(engine::RigidBodyInterpolation::None);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        Rigid = &body;
    }
    if (!wheels) {
        wheels = GetSceneObject().FindInChildren<Wheels>(true);
    }
    if (!BodyMesh) {
        BodyMesh = FindPart<engine::SkinnedMeshRenderer>(root, BodyMeshName);
        if (BodyMesh) {
            // Taken before the body pivots first shake or roll.
            const engine::Transform& mesh = BodyMesh->GetTransform();
            // Stored in the root's space, so that GetPosition can rebuild the resting pose from
            // the root alone while the mesh itself moves.
            restingBody = {root->InverseTransformPoint(mesh.Position()),
                           root->InverseTransformDirection(mesh.Forward())};
        }
    }
    if (BodyMesh) {
        BodyMesh->GetSceneObject().SetLayer(Core::Layers::Car());
        BodyMeshTransform = &BodyMesh->GetTransform();
        // GetPosition adds this along the body's forward direction to get from its centre to its
        // nose.
        extendSizeZ = BodyMesh->GetBounds().extents.z;
    }
    if (!UsernamePivot) {
        UsernamePivot = FindNode(root, UsernamePivotName);
    }
    if (!BodyPivot) {
        BodyPivot = FindNode(root, BodyPivotName);
    }
    if (!GlassMesh) {
        GlassMesh = FindPart<engine::MeshRenderer>(root, GlassMeshName);
    }
    if (GlassMesh) {
        GlassMesh->GetSceneObject().SetLayer(Core::Layers::Car());
    }
    if (!Light) {
        Light = FindPart<engine::MeshRenderer>(root, LightName);
    }
    using OstrelLib::MeshSnapping::MeshSnap;
    // The pairs hold the addresses of the members, so the loop fills in the fields themselves and
    // not copies.
    for (auto [part, name] : {std::pair{&FrontLight, FrontLightName}, std::pair{&StopLight, StopLightName},
                              std::pair{&DynamicShadow, DynamicShadowName}, std::pair{&AOShadow, AOShadowName}}) {
        if (!*part) {
            *part = FindPart<MeshSnap>(root, name);
        }
    }
    if (!RoadShadowCam) {
        RoadShadowCam = FindNode(root, RoadShadowName);
    }
    if (!DustPivot) {
        engine::Transform* pivots = FindNode(root, PivotTargetParentName);
        DustPivot = FindNode(pivots ? pivots : root, DustPivotName);
    }
    if (DustPivot) {
        // The model's own placement is overridden, and the same value is what both reset methods
        // return to.
        DustPivot->SetLocalPosition(DustPivotPosition);
        dustPivotOriginalPos = DustPivotPosition;
    }
    if (!RoughnessPivot) {
        RoughnessPivot = FindNode(root, RoughnessPivotName);
    }
    if (!SuspensionPivot) {
        SuspensionPivot = FindNode(root, SuspensionPivotName);
    }
    FpsCameraTarget = FindNode(root, CameraFpsName);
    DriftCameraTarget = FindNode(root, DriftCameraTargetName);
    // A target equal to the root is the fallback of an earlier search, not a real find, so the
    // search is tried again.
    if (!RallyCameraTarget || RallyCameraTarget == root) {
        RallyCameraTarget = FindNode(root, RallyCameraTpsName);
    }
    if (!RallyCameraTarget) {
        RallyCameraTarget = root;
    }
    if (!COM) {
        COM = FindNode(root, COMName);
    }
    if (COM) {
        // Remembered here for ResetCOM, which puts the pivot back after the race has shifted it.
        COM_OriginalPosition = COM->LocalPosition();
        Rigid->SetCenterOfMass(COM->LocalPosition());
    }
    if (!ExhaustPivot) {
        ExhaustPivot = FindNode(root, ExhaustName);
    }
    if (!Exhaust2Pivot) {
        Exhaust2Pivot = FindNode(root, Exhaust2Name);
    }
    // Both pivots start neutral, whatever pose the model was saved with.
    for (engine::Transform* pivot : {SuspensionPivot.Get(), RoughnessPivot.Get()}) {
        if (pivot) {
            pivot->SetLocalPosition(engine::Vector3::Zero());
            pivot->SetLocalRotation(engine::Quaternion::Identity());
        }
    }
}

// Applies the placement from the car's catalogue entry. It may run before the parts are found, as
// it does on the first InitHierarchy: parts that are not set are skipped.
void CarController::DataSettings() {
    if (!Data) {
        return;
    }
    if (DriftCameraTarget) {
        DriftCameraTarget->SetLocalPosition(Data->driftCamPos);
    }
    if (RallyCameraTarget) {
        RallyCameraTarget->SetLocalPosition(Data->rallyCamPos);
    }
    if (FpsCameraTarget) {
        FpsCameraTarget->SetLocalPosition(Data->fpsCamPos);
    }
    if (wheels) {
        wheels->SetGarageSuspension(Data->garageSuspension);
    }
}

// Empties the pivots that effects hang from, so a reused car does not carry old effects into its
// next set-up.
void CarController::ClearHierarchy() {
    DestroyChildren(ExhaustPivot.Get());
    DestroyChildren(Exhaust2Pivot.Get());
    DestroyChildren(DustPivot.Get());
    if (Wheels* set = wheels.Get()) {
        // The rear wheels carry the visuals' tyre effects.
        for (const auto* rear : {&set->rl, &set->rr}) {
            if (*rear) {
                DestroyChildren(&(*rear)->Self());
            } else {
                engine::Log::Warning("Car '{}' has no {} wheel; its effects are not cleared", GetSceneObject().Name(),
                                     rear == &set->rl ? "rear-left" : "rear-right");
            }
        }
    }
    ResetCOM();
}

void CarController::ResetCOM() {
    if (COM) {
        COM->SetLocalPosition(COM_OriginalPosition);
    }
    engine->forwardWeight = 0.0f;
}

// Properties and queries.

engine::Vector3 CarController::GetPosition() const {
    const engine::Transform& root = self ? *self : GetTransform();
    // This fallback gives the root's real height, while the usual path below fixes y at 1.
    if (!restingBody || !BodyMeshTransform) {
        return root.Position();
    }
    // The nose of the body at rest: the body's shake and roll are only drawn, never driven by.
    const engine::Vector3 nose =
        root.TransformPoint(restingBody->position) + root.TransformDirection(restingBody->forward) * extendSizeZ;
    // The height is dropped so that positions compare on the ground plane alone. A root at x 2, z
    // 10 facing +z, with the body at its origin and an extent of 2.1, gives (2, 1, 12.1).
    return {nose.x, 1.0f, nose.z};
}

void CarController::SetAssistPaused(bool paused) {
    assists->Pause(paused, 10.0f);
}

void CarController::SetManualRevStatus(Core::ManualRevStatus status) {
    engine->SetManualRevStatus(status);
    if (IsPlayer()) {
        inputs->SetManualRevStatus(status);
    }
    skidCalculus->SetManualRevStatus(status);
}

float CarController::GetProgressDistance() const {
    return WP_Tracker->baseProgressDistance;
}

float CarController::GetRealProgressDistance() const {
    return WP_Tracker->realProgress;
}

float CarController::GetJokerProgressDistance() const {
    return WP_Tracker->jokerProgressDistance;
}

float CarController::LapLength() const {
    return WP_Tracker->PathLength;
}

void CarController::DestroyCar() {
    engine::Destroy(&GetSceneObject());
}

// The role also decides layers and the collider's tag: a player car has its body on Car and its
// collider on Player, a rival has both on AI. Call it once the parts are found, as a missing body
// or collider is skipped and not caught up on later.
void CarController::SetIsPlayer(bool value) {
    misPlayer = value;
    if (Rigid) {
        Rigid->GetSceneObject().SetLayer(value ? Core::Layers::Car() : Core::Layers::AI());
    }
    if (carCollider) {
        engine::SceneObject& colliderObject = carCollider->GetSceneObject();
        colliderObject.SetTag(value ? Core::Tags::Player : Core::Tags::AI);
        colliderObject.SetLayer(value ? Core::Layers::Player() : Core::Layers::AI());
    }
}

// The surface is chosen on first use and then kept. Without a track that is a default surface,
// which stays even if a track appears later, until ChangeRoadSettings replaces it. The result
// refers to the member itself, so a caller that wants to hold on to this surface must copy the
// pointer.
const std::shared_ptr<const RoadSurface>& CarController::CurrentRoadSettings() {
    if (!_road) {
        const TrackView* track = TrackView::Current();
        _road = track ? track->GetRoadSurface(RoadTag::Road) : std::make_shared<const RoadSurface>();
    }
    return _road;
}

void CarController::ChangeRoadSettings(std::shared_ptr<const RoadSurface> settings) {
    // Null is accepted: the skid marks are then not told, and the next CurrentRoadSettings picks
    // the track's normal road again.
    _road = std::move(settings);
    SkidMarkSeam* skidmarks = CarPresentationServices::Current().Skidmarks();
    // The skid marks belong to the presentation services and not to one car, so rivals must not
    // switch their road.
    if (IsPlayer() && skidmarks && _road) {
        skidmarks->ChangeRoad(*_road);
    }
}

// Reversing counts as speed too: a forward velocity of -5 gives 5.
float CarController::GetSpeed() const {
    return std::abs(localForwardVelocity);
}

float CarController::GetMass() const {
    return Rigid ? Rigid->Mass() : DefaultMass;
}

// Half the mass times speed squared: 1000 kg at 20 m/s gives 200000 J.
float CarController::KineticEnergy(const engine::RigidBody& body) {
    return 0.5f * body.Mass() * body.Velocity().SqrMagnitude();
}

RoadTag CarController::GetRoad() const {
    return wheels ? wheels->roadTag : RoadTag::Road;
}

// Takes at least two wheels in contact; a car touching with one wheel counts as off the ground.
bool CarController::AnyOnGround() const {
    return wheels && wheels->GroundedWheels() > 1;
}

bool CarController::IsDuplicatedCar() const {
    return !IsPlayer() && _racerData && _racerData->car && _racerData->duplicated;
}

engine::Material* CarController::GetBodyMaterial() {
    return SharedMaterialOf(BodyMesh, self.Get(), BodyMeshName);
}

engine::Material* CarController::GetGlassMaterial() {
    return SharedMaterialOf(GlassMesh, self.Get(), GlassMeshName);
}

void CarController::ResetDustPivot() {
    if (DustPivot) {
        DustPivot->SetLocalPosition(dustPivotOriginalPos);
    }
}

void CarController::ResetDustPivotSmooth(float delay) {
    engine::Transform* pivot = DustPivot.Get();
    if (!pivot) {
        return;
    }
    // The way back takes 2 seconds after the delay, and InCirc makes it slow at first and fast at
    // the end. The lambdas hold the raw pivot pointer, so the pivot and not the car is the tween's
    // target.
    engine::Tweens::To([pivot] { return pivot->LocalPosition(); },
                       [pivot](engine::Vector3 value) { pivot->SetLocalPosition(value); }, dustPivotOriginalPos, 2.0f)
        .SetDelay(delay)
        .SetEase(engine::Ease::InCirc)
        .SetTarget(*pivot);
}

// Adds to the present place instead of setting it, so repeated calls add up until one of the
// resets.
void CarController::SetDustPivotPos(const engine::Vector3& offset) {
    if (DustPivot) {
        DustPivot->SetLocalPosition(DustPivot->LocalPosition() + offset);
    }
}

// Set-ups.

void CarController::Clear() {
    SetActiveFlag(false);
    InputManager::Clear(true);
    IsTurboTimeout = true;
    WP_Tracker->Reset();
    ParticleFactor = 0.0f;
    if (wheels) {
        wheels->Reset();
    }
    StopBody();
    deltaTime = 0.02f;
    collidingTimer = 0.0f;
    fixedDeltaTime = 0.03f;
    SpeedFactor = 0.0f;
    hasCollision = isCollidingBarrier = isCollidingWithCar = isRecovering = shouldRecover = false;
    wrongWayCheckTimer = waitForRecoverSeconds = recoverTimeout = 0.0f;
    SetState(RaceState::None);
}

void CarController::StopBody() {
    if (!Rigid) {
        return;
    }
    Rigid->SetVelocity(engine::Vector3::Zero());
    if (!Rigid->IsKinematic()) {
        Rigid->SetAngularVelocity(engine::Vector3::Zero());
    }
}

void CarController::PlaceAt(const engine::Vector3& position, const engine::Quaternion& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

void CarController::DOTrackSettings() {
    RefreshTuning();
    // With a track in place the settings are applied before the caller goes on. Otherwise a
    // background task waits for the track, and the caller continues without them.
    if (TrackView::Current()) {
        assists->DOTrackSettings();
        WP_Tracker->DOTrackSettings();
        return;
    }
    WaitForTrackSettings().Forget();
}

engine::Task<void> CarController::WaitForTrackSettings() {
    try {
        co_await engine::WaitUntil([] { return TrackView::Current() != nullptr; }, GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        // The car was destroyed while waiting, so neither it nor its modules may be touched any
        // more.
        co_return;
    }
    // The tuning taken before the wait knew no track, so it has to be taken again.
    RefreshTuning();
    assists->DOTrackSettings();
    WP_Tracker->DOTrackSettings();
}

// Starts visuals and sound after separate delays, with the car as the target of both calls. The
// sfx setting is read when the sound's delay ends, so a change made in between still counts.
void CarController::ScheduleRaceVisualsAndSound(float visualsDelay, float soundDelay) {
    engine::Tweens::DelayedCall(
        visualsDelay,
        [this] {
            visuals->DOIngameSettings(*this);
            visuals->SetEnabled(true);
        },
        true)
        .SetTarget(*this);
    engine::Tweens::DelayedCall(
        soundDelay,
        [this] {
            sound->Initialize(this);
            sound->SetEnabled(PlayerDB::Settings().sfx);
        },
        true)
        .SetTarget(*this);
}

void CarController::DestroyRaceModules() {
    drift.reset();
    turbo.reset();
    hiSpeed.reset();
}

// Each car reads a module of its own from the shared template, so the turbo state of one car does
// not mix with another's. An earlier module is replaced by the assignment.
void CarController::TakeTurboFromTemplate(Core::CarRacer* racer) {
    turbo = std::make_unique<TurboModule>();
    turbo->Read(CarSettings::Instance().turboModule);
    turbo->Initialize(racer);
    turbo->OnStateChanged.Add(this, &CarController::OnTurboStateChanged);
}

// Prepares the player's car for a race: place, clear, release the body, initialize the standing
// modules, then create the ones the mode asks for. It does not mark the car as the player's, so
// SetIsPlayer must have run before. The car is handed to the auto-pilot and is active at once only
// when the intro mode is Drive.
void CarController::SetPlayerForGame(FinishStyle style, const Core::SpawnPlace& spawn, bool ghostRivals) {
    (void)ghostRivals;
    Core::GameModeServices& mode = Core::GameModeServices::Current();
    finishStyle = style;
    hasJokerPath = mode.IsRallycrossGameType();
    GetSceneObject().SetActive(true);
    SetIgnoreCollision(false);
    spawnpoint = spawn;
    // Set before DOTrackSettings, so the assists already hold the spawn side when their track step
    // runs.
    assists->spawnOffset = spawn.side;
    DOTrackSettings();
    PlaceAt(spawn.position, spawn.rotation);
    Clear();
    if (Rigid) {
        // Undoes the freeze left by the garage or the podium; a kinematic body would not react to
        // the engine's forces.
        Rigid->SetIsKinematic(false);
        Rigid->SetUseGravity(true);
    }
    if (wheels) {
        wheels->SetEnabled(true);
        wheels->ChangeSuspension(true);
        wheels->ChangeRadius(true);
        wheels->Steer(0.0f);
    }
    isMenuCar = false;
    ScheduleRaceVisualsAndSound(0.2f, 0.5f);
    WP_Tracker->Initialize(this);
    InitializeModules(this, engine, skidCalculus, assists, inputs, arcade);
    EnableModules(true, engine, skidCalculus, arcade);
    // Done outside the test below, so modules of the last race are gone even when no phase or mode
    // is known.
    DestroyRaceModules();
    if (gamePhase && mode.Exists()) {
        driftModuleEnabled = mode.DriftModuleEnabled();
        hiSpeedModuleEnabled = mode.HiSpeedModuleEnabled();
        // The tutorial gets the turbo at any upgrade level. Elsewhere the car needs level 1 or
        // more and a mode that allows it, so a car without Data has none.
        turboModuleEnabled =
            mode.IsTutorial() || (Data && Data->GetUpgradeLevel() > 0 ? mode.TurboModuleEnabled() : false);
        if (driftModuleEnabled) {
            drift = std::make_unique<DriftModule>();
            drift->Initialize(this, mode.DriftModuleIsStandart());
        }
        if (turboModuleEnabled) {
            TakeTurboFromTemplate(Core::CarRacer::player);
            // The list outlives a race, so without the clearing a second set-up would leave the
            // earlier handler beside the new one.
            InputManager::RunOnTurboClick.Clear();
            InputManager::RunOnTurboClick.Add(this, &CarController::PerformTurbo);
        }
        if (hiSpeedModuleEnabled) {
            hiSpeed = std::make_unique<HiSpeedModule>();
            hiSpeed->Initialize(this);
        }
        SetActive(mode.CarIntroMode() == IntroMode::Drive, Driver::AutoPilot);
    }
    if (mode.IsDriftType() && Rigid) {
        Rigid->AddForce(GetTransform().Forward() * (Rigid->Mass() * 0.1f), engine::ForceUnit::MetrePerSecondSquared);
    }
    // The updates start only now, when the standing modules are initialized and the optional ones
    // have been created.
    RunUpdateManual();
    RunFixedUpdateManual();
    StepWheels(true);
}

// Follows the player's set-up with a few differences: no drift or hi-speed module is created, the
// turbo hangs on the rival's own upgrade level, the inputs module is enabled as well, and the AI
// gets the difficulty once the other modules are initialized.
void CarController::SetRivalForGame(Core::CarRacer& rival, const Core::SpawnPlace& spawn, Core::Difficulty difficulty) {
    Core::GameModeServices& mode = Core::GameModeServices::Current();
    driftModuleEnabled = hiSpeedModuleEnabled = false;
    hasJokerPath = mode.IsRallycrossGameType();
    SetIgnoreCollision(false);
    GetSceneObject().SetActive(true);
    isMenuCar = false;
    // Dropped first, since the car may have had a turbo in its last race and not qualify for one
    // now.
    turbo.reset();
    turboModuleEnabled = rival.carUpgradeLevel != 0 && mode.TurboModuleEnabled();
    if (turboModuleEnabled) {
        TakeTurboFromTemplate(&rival);
    }
    spawnpoint = spawn;
    assists->spawnOffset = spawn.side;
    DOTrackSettings();
    PlaceAt(spawn.position, spawn.rotation);
    Clear();
    // Undoes the disabling that SetKinematicAsync leaves on a car shown on the versus screen.
    SetEnabled(true);
    if (Rigid) {
        Rigid->SetIsKinematic(false);
        Rigid->SetUseGravity(true);
    }
    if (wheels) {
        wheels->SetEnabled(true);
        wheels->Steer(0.0f);
    }
    ScheduleRaceVisualsAndSound(0.5f, 0.5f);
    WP_Tracker->Initialize(this);
    ChangeDriver(Driver::AutoPilot);
    InitializeModules(this, engine, skidCalculus, arcade, assists, inputs);
    EnableModules(true, engine, skidCalculus, arcade, inputs);
    ai->Init(this, difficulty);
    RunUpdateManual();
    RunFixedUpdateManual();
    StepWheels(true);
}

// Shows the player's car in the garage. The body is released and the wheels are live at first,
// then the task started here freezes the car about half a second later, after this method has
// returned.
void CarController::SetPlayerForMenu(engine::Transform* spawn) {
    StepWheels(false);
    Clear();
    isMenuCar = true;
    SetIsPlayer(true);
    visuals->DOCommonSettings(*this, true);
    SetIgnoreCollision(false);
    if (AOShadow) {
        AOShadow->SetEnabled(0.0f, true);
    }
    if (Rigid) {
        Rigid->SetIsKinematic(false);
    }
    if (wheels) {
        wheels->SetEnabled(true);
        wheels->ChangeSuspension(false);
        wheels->ChangeRadius(false);
        wheels->Steer(DisplaySteer);
    }
    SetKinematicAsync().Forget();
    if (!spawn) {
        return;
    }
    engine::Transform& root = GetTransform();
    const bool placed = root.Parent() == spawn && Rigid && Rigid->IsKinematic();
    if (!placed) {
        // Lowered by 0.2 along the spawn's own up axis, so a tilted spawn moves the car along its
        // tilt.
        PlaceAt(spawn->Position() - spawn->Up() * 0.2f, spawn->Rotation());
        root.SetParent(spawn, true);
    }
}

engine::Task<void> CarController::SetKinematicAsync() {
    try {
        co_await engine::DelayMs(500, engine::DelayType::Scaled, GetCancellationTokenOnDestroy());
        // Stopped while the body is still dynamic: StopBody leaves the angular velocity alone once
        // the body is kinematic.
        StopBody();
        if (wheels) {
            wheels->SetEnabled(false);
        }
        if (Rigid) {
            Rigid->SetIsKinematic(true);
        }
        SetEnabled(false);
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Error(error.what());
    }
}

void CarController::SetForVS(bool isPlayer, engine::Transform* spawn) {
    if (isPlayer) {
        SetPlayerForMenu(spawn);
        if (wheels) {
            // SetPlayerForMenu has just steered the wheels to +12 degrees of display angle; this
            // turns them to the other side.
            wheels->Steer(-DisplaySteer);
        }
        return;
    }
    // A rival stays where it is, since spawn is read for the player only. It gets its own role and
    // the common visuals, and shares the delayed freeze.
    StepWheels(false);
    isMenuCar = true;
    SetIgnoreCollision(false);
    SetIsPlayer(false);
    visuals->DOCommonSettings(*this, true);
    if (wheels) {
        wheels->ChangeSuspension(false);
        wheels->ChangeRadius(false);
    }
    SetKinematicAsync().Forget();
}

void CarController::SetPlayerForPodium(engine::Transform* spawn) {
    StepWheels(false);
    isMenuCar = true;
    if (wheels) {
        wheels->ChangeSuspension(false);
        wheels->ChangeRadius(false);
    }
    // The modules are switched off before the body is stopped and moved, so they do not go on
    // driving a car that is only on show.
    EnableModules(false, visuals, sound, engine, inputs, arcade);
    visuals->SetForPodium();
    arcade->Clear();
    StopBody();
    if (spawn) {
        PlaceAt(spawn->Position(), spawn->Rotation());
    }
    Clear();
    SetEnabled(true);
    if (wheels) {
        wheels->SetEnabled(true);
        wheels->Steer(-DisplaySteer);
    }
    // The freeze comes a second later and, unlike SetKinematicAsync, leaves the car itself
    // enabled.
    engine::Tweens::DelayedCall(
        1.0f,
        [this] {
            if (Rigid) {
                Rigid->SetIsKinematic(true);
            }
            if (wheels) {
                wheels->SetEnabled(false);
            }
        },
        true)
        .SetTarget(*this);
}

} // namespace Module::Cars
