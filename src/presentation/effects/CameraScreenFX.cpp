/*
 * Builds the screen effects once the track exists, then turns a snapshot of the player's car into
 * dirt opacity, weather tilt and blur, frame by frame. Setup and the car lookup are separate
 * waits: setup raises runUpdate when there is something to animate, and OnUpdate does nothing
 * until car is set. Race phases start the tick through StartTick, and OnFinish ends it. Events for
 * settings, camera angle, pause, tunnel and crash change the same flags and particle references
 * that the tick reads.
 */
#include "presentation/effects/CameraScreenFX.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/TurboModule.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/DebugUtil.h"
#include "foundation/utils/SearchUtil.h"
#include "modes/GameMode.h"
#include "presentation/effects/CameraMotionBlur.h"
#include "presentation/rendering/CameraRenderingManager.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/track/TrackSettings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace Module::Cameras {

namespace {

// Linear and unclamped, so UpdateParticle3D clamps t first. At t 0.5 the weather's height, going
// from 6 to 1, is 3.5 and its tilt is 35.
engine::Vector3 Blend(const engine::Vector3& from, const engine::Vector3& to, float t) {
    return from + (to - from) * t;
}

// Accepts null, and calls Play only on a change, so the tick can use it every frame without
// restarting the system.
void PlayIfStopped(engine::ParticleSystem* system) {
    if (system && !system->IsPlaying()) {
        system->Play();
    }
}

void StopIfPlaying(engine::ParticleSystem* system) {
    if (system && system->IsPlaying()) {
        system->Stop();
    }
}

engine::ParticleSystem* SystemOf(engine::SceneObject& object) {
    if (auto* own = object.GetComponent<engine::ParticleSystem>()) {
        return own;
    }
    return object.FindInChildren<engine::ParticleSystem>(true);
}

bool IsVersusRace() {
    return Core::GameMode::Current() != nullptr && Core::GameMode::IsVS();
}

} // namespace

CameraScreenFX::CameraScreenFX() {
    updateRun = RunTrigger::Manual;
}

// Takes the strongest cause rather than a sum: skid 0.3, speed 0.5 and a running turbo at 0.8 give
// 0.8, or 0.5 with the turbo off.
float CameraScreenFX::DirtIntensity(const CarState& state) {
    if (state.particleFactor < DirtParticleFactorMin) {
        return 0.0f;
    }
    float intensity = std::max(state.skidIntensity, state.speedFactor);
    if (state.turboRunning) {
        intensity = std::max(intensity, state.turboFactor);
    }
    return intensity;
}

// Interpolates between the ends of dirtRange: 0.2 to 0.6 at intensity 0.5 gives 0.4. Below the
// particle factor minimum the lower end becomes 0, so intensity 0 means fully transparent instead
// of the road's own minimum.
float CameraScreenFX::DirtAlpha(float intensity, const CarState& state) {
    const float lo = state.particleFactor < DirtParticleFactorMin ? 0.0f : state.dirtRange.x;
    const float hi = state.dirtRange.y;
    return lo + (hi - lo) * engine::math::Clamp01(intensity);
}

// Removes a share of 2 * deltaTime, so 0.5 after 0.02 s becomes 0.48. The clamp keeps a frame
// longer than half a second from overshooting past 0. Inside the epsilon the value is returned
// unchanged.
float CameraScreenFX::DecayTurbo(float value, float deltaTime) {
    if (std::abs(value) <= TurboRestEpsilon) {
        return value;
    }
    return value + (0.0f - value) * engine::math::Clamp01(2.0f * deltaTime);
}

// Copies what a frame needs into plain values. Missing wheels, turbo or inputs read as no skid, no
// blur and not reversing; without a track, roadScreenFX stays false and the dirt stays off.
CameraScreenFX::CarState CameraScreenFX::Read(Cars::CarController& driven) {
    CarState state;
    state.speedFactor = driven.SpeedFactor;
    state.particleFactor = driven.ParticleFactor;
    state.skidIntensity = driven.wheels ? driven.wheels->GetSkidIntensity(DirtSkidReference) : 0.0f;
    state.turboModuleExists = driven.TurboModuleExists();
    state.turboRunning = driven.IsTurboRunning();
    state.turboFactor = driven.GetTurboFactor();
    state.turboTimeout = driven.IsTurboTimeout;
    state.turboMotionBlur = driven.turbo ? driven.turbo->current.motionBlur : 0.0f;
    state.recovering = driven.IsRecovering();
    state.reversing = driven.inputs && (driven.inputs->isReversing || driven.inputs->reverseBraking);
    // The track's record of the road the wheels voted for, which holds its screen-dirt values.
    if (const Core::TrackSettings* track = Core::TrackSettings::Instance()) {
        const std::shared_ptr<const Core::RoadSettings> road = track->GetRoadSettings(driven.GetRoad());
        state.roadScreenFX = road->screenFXEnabed;
        state.dirtRange = road->screenDirtColorRange;
    }
    return state;
}

void CameraScreenFX::OnCreate() {
    PlayerLoopMono::OnCreate();
    renderingManager = GetSceneObject().GetComponent<InterlacedRendering::CameraRenderingManager>();
    if (!screenCrackParticle && !screenCrackPath.empty()) {
        if (engine::Transform* crack = GetTransform().Find(screenCrackPath)) {
            screenCrackParticle = crack->GetSceneObject().GetComponent<engine::ParticleSystem>();
        }
    }
    // A missing camera ends setup before any task or subscription starts, and inited stays false.
    if (!FindCameras()) {
        SetEnabled(false);
        return;
    }
    // The effects put their own particles under the 3D camera; nothing else stays there.
    const std::vector<engine::Transform*> children = camera3D->Children();
    // The list is a copy, so destroying children cannot disturb the loop. This has to come before
    // SetUpEffects, which puts the weather under this same camera.
    for (engine::Transform* child : children) {
        engine::Destroy(&child->GetSceneObject());
    }
    StopIfPlaying(screenCrackParticle.Get());
    SetUpEffects().Forget();
    ListenToCar().Forget();
    Core::GameManager::OnGamePhaseChanged.Add(this, &CameraScreenFX::OnGamePhaseChanged);
    PlayerDB::OnScreenFxStateChanged.Add(this, &CameraScreenFX::OnScreenFxStateChanged);
    PlayerDB::OnCamAngleChanged.Add(this, &CameraScreenFX::OnCamAngleChanged);
    Core::Callbacks::onTunnelTrigger.Add(this, &CameraScreenFX::OnTunnelTrigger);
    SetEnabled(true);
    inited = true;
}

bool CameraScreenFX::FindCameras() {
    struct Wanted {
        engine::Ref<engine::Transform>& field;
        const char* name;
    };
    for (const Wanted& wanted :
         {Wanted{FXCamera, "FXCamera"}, Wanted{camera3D, "3DCamera"}, Wanted{finalCamera, "FinalCamera"}}) {
        if (!wanted.field) {
            wanted.field = OstrelLib::Utils::SearchUtil::FindRecursive(&GetTransform(), wanted.name, false);
        }
        if (!wanted.field) {
            engine::Log::Error("{} bulunamadi", wanted.name);
            return false;
        }
    }
    return true;
}

void CameraScreenFX::OnDestroy() {
    Core::GameManager::OnGamePhaseChanged.Remove(this, &CameraScreenFX::OnGamePhaseChanged);
    Core::GameManager::OnGamePaused.Remove(this, &CameraScreenFX::OnGamePaused);
    PlayerDB::OnScreenFxStateChanged.Remove(this, &CameraScreenFX::OnScreenFxStateChanged);
    PlayerDB::OnCamAngleChanged.Remove(this, &CameraScreenFX::OnCamAngleChanged);
    Core::Callbacks::onTunnelTrigger.Remove(this, &CameraScreenFX::OnTunnelTrigger);
    if (Cars::CarController* driven = car.Get()) {
        driven->OnCarCrash.Remove(this, &CameraScreenFX::OnCarCrash);
        driven->OnCarRecovering.Remove(this, &CameraScreenFX::OnCarRecovering);
    }
    PlayerLoopMono::OnDestroy();
}

// Waits because the templates and colours come from TrackSettings, which may not exist yet at
// OnCreate. Destroying the component cancels the wait.
engine::Task<void> CameraScreenFX::SetUpEffects() {
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    co_await engine::WaitUntil([] { return Core::TrackSettings::Instance() != nullptr; }, token);
    SetUpScreenEffects(*Core::TrackSettings::Instance());
    SetUpMotionBlur();
}

void CameraScreenFX::SetUpScreenEffects(const Core::TrackSettings& settings) {
    screenFxEnabled = PlayerDB::Settings().screenFx;
    screenDirtTemplate = settings.GetScreenDirtPrefab();
    if (screenFxEnabled) {
        if (screenDirtTemplate) {
            // Only records that there is something to animate; the phase handlers check it before
            // starting the tick.
            runUpdate = true;
            MakeScreenDirt();
            // The dirt is held back here and started by the level-loaded or countdown handler.
            StopIfPlaying(screenDirtParticle.Get());
            if (renderingManager) {
                renderingManager->SetScreenDirtColor(settings.frameBufferColor);
            }
        }
        if (engine::Prefab* drops = settings.GetScreenDropPrefab()) {
            engine::Instantiate(*drops, FXCamera.Get());
        }
    }
    if (engine::Prefab* weather = settings.GetParticle3D()) {
        runUpdate = true;
        particle3DEnabled = true;
        engine::SceneObject& made = engine::Instantiate(*weather, camera3D.Get());
        particle3D = SystemOf(made);
        particle3DTransform = &made.GetTransform();
    }
}

void CameraScreenFX::MakeScreenDirt() {
    if (!screenDirtTemplate) {
        return;
    }
    engine::SceneObject& made = engine::Instantiate(*screenDirtTemplate, FXCamera.Get());
    screenDirtParticle = SystemOf(made);
    // Points into the particle system just made, so it has to be reset whenever that system is
    // destroyed.
    screenFXMainModule = screenDirtParticle ? &screenDirtParticle->Main() : nullptr;
}

void CameraScreenFX::SetUpMotionBlur() {
    const Core::GameMode* mode = Core::GameMode::Current();
    if (!mode) {
        return;
    }
    speedBasedMotionBlur = mode->SpeedBasedMotionBlur();
    const bool wanted = mode->IsTutorial() || speedBasedMotionBlur || Core::GameMode::Player().carUpgradeLevel != 0;
    if (!wanted || !motionBlurTemplate) {
        return;
    }
    runUpdate = true;
    engine::SceneObject& made = engine::Instantiate(*motionBlurTemplate, finalCamera.Get());
    motionBlurInstance = made.GetComponent<CameraMotionBlur>();
    PassWorldImage().Forget();
}

// The overlay needs the 3D camera's render target, which may appear later than the overlay. The
// camera is looked up again on each check, and the overlay is read only after the wait because
// OnFinish may have removed it meanwhile.
engine::Task<void> CameraScreenFX::PassWorldImage() {
    const auto target = [this]() -> engine::RenderTexture* {
        const engine::Camera* lens = camera3D ? camera3D->GetSceneObject().GetComponent<engine::Camera>() : nullptr;
        return lens ? lens->TargetTexture() : nullptr;
    };
    co_await engine::WaitUntil([&target] { return target() != nullptr; }, GetCancellationTokenOnDestroy());
    if (CameraMotionBlur* blur = motionBlurInstance.Get()) {
        blur->SetTexture(target());
    }
}

// Setting car is what lets OnUpdate work. The pause handler is also added here, so pauses before
// the player's car exists don't reach this object. Cancellation is a normal end; other errors are
// logged, since OnCreate discards the task.
engine::Task<void> CameraScreenFX::ListenToCar() {
    try {
        const engine::CancellationToken token = GetCancellationTokenOnDestroy();
        co_await engine::WaitUntil(
            [] {
                const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
                return player != nullptr && player->controller.Get() != nullptr;
            },
            token);
        Core::GameManager::OnGamePaused.Add(this, &CameraScreenFX::OnGamePaused);
        car = Core::RacerPlayer::Existing()->controller.Get();
        car->OnCarCrash.Add(this, &CameraScreenFX::OnCarCrash);
        car->OnCarRecovering.Add(this, &CameraScreenFX::OnCarRecovering);
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Log(std::string("CameraScreenFX: ") + error.what());
    }
}

void CameraScreenFX::OnUpdate() {
    if (Cars::CarController* driven = car.Get()) {
        Tick(Read(*driven), engine::Time::DeltaTime());
    }
}

void CameraScreenFX::Tick(const CarState& state, float deltaTime) {
    if (particle3DEnabled && particle3D) {
        UpdateParticle3D(state.speedFactor);
    }
    if (screenDirtParticle) {
        UpdateScreenDirt(state);
    }
    UpdateMotionBlur(state, deltaTime);
}

// A time scale of 0 leaves the weather untouched even when paused is set, so stopping it on such a
// pause rests on OnGamePaused.
void CameraScreenFX::UpdateParticle3D(float speedFactor) {
    if (engine::Time::TimeScale() == 0.0f) {
        return;
    }
    if (paused) {
        StopIfPlaying(particle3D.Get());
        return;
    }
    PlayIfStopped(particle3D.Get());
    const float t = engine::math::Clamp01(speedFactor);
    particle3DTransform->SetLocalEulerAngles(Blend(particle3DMinRot, particle3DMaxRot, t));
    particle3DTransform->SetLocalPosition(Blend(particle3DStartPos, particle3DEndPos, t));
}

void CameraScreenFX::UpdateScreenDirt(const CarState& state) {
    if (!screenFxEnabled || paused || !state.roadScreenFX) {
        StopIfPlaying(screenDirtParticle.Get());
        return;
    }
    dirtIntensity = DirtIntensity(state);
    if (screenFXMainModule) {
        screenFXMainModule->startColor.a = DirtAlpha(dirtIntensity, state);
    }
    PlayIfStopped(screenDirtParticle.Get());
}

// While the turbo module is present and not timed out, its blur is taken as it is; afterwards the
// last value fades through DecayTurbo until it is within the epsilon.
void CameraScreenFX::UpdateMotionBlur(const CarState& state, float deltaTime) {
    if (state.turboModuleExists && !state.turboTimeout) {
        turboVal = state.turboMotionBlur;
        SendBlur(turboVal);
    } else if (std::abs(turboVal) > TurboRestEpsilon) {
        turboVal = DecayTurbo(turboVal, deltaTime);
        SendBlur(turboVal);
    }
    // Sent last, so it replaces the turbo value of the same frame. The square keeps it weak at low
    // speed: a factor of 0.4 gives 0.08, 0.8 gives 0.32. Recovering and reversing skip it, leaving
    // whatever was sent before.
    if (speedBasedMotionBlur && !state.recovering && !state.reversing) {
        SendBlur(0.5f * state.speedFactor * state.speedFactor);
    }
}

void CameraScreenFX::SendBlur(float value) {
    if (CameraMotionBlur* blur = motionBlurInstance.Get()) {
        blur->SetValue(value);
    }
}

void CameraScreenFX::StartTick() {
    if (!IsUpdateRunning()) {
        RunUpdateManual();
    }
}

void CameraScreenFX::ClearScreenDirt() {
    StopIfPlaying(screenDirtParticle.Get());
}

void CameraScreenFX::OnScreenFxStateChanged() {
    screenFxEnabled = PlayerDB::Settings().screenFx;
    SetScreenFX();
}

// The FPS angle overrides the player's setting. Leaving it goes back to the setting, and the dirt
// destroyed meanwhile is made anew from the template.
void CameraScreenFX::OnCamAngleChanged(int angle) {
    screenFxEnabled = angle != static_cast<int>(CameraAngle::FPS) && PlayerDB::Settings().screenFx;
    SetScreenFX();
}

void CameraScreenFX::SetScreenFX() {
    // The finish shot changes the angle too; the dirt it removed stays gone for the rest of the scene.
    if (finished) {
        return;
    }
    if (!screenFxEnabled) {
        if (engine::ParticleSystem* dirt = screenDirtParticle.Get()) {
            engine::Destroy(&dirt->GetSceneObject());
        }
        screenDirtParticle = nullptr;
        screenFXMainModule = nullptr;
        return;
    }
    if (!screenDirtParticle) {
        MakeScreenDirt();
    }
    if (screenDirtParticle) {
        PlayIfStopped(screenDirtParticle.Get());
        StartTick();
    }
}

void CameraScreenFX::OnCarCrash() {
    if (!inited) {
        return;
    }
    // Clearing turboVal as well keeps the next frame from fading on from the old value. A turbo
    // still in force sends its own blur again on the next tick.
    turboVal = 0.0f;
    SendBlur(0.0f);
    PlayCrack().Forget();
}

engine::Task<void> CameraScreenFX::PlayCrack() {
    try {
        if (engine::ParticleSystem* crack = screenCrackParticle.Get()) {
            crack->Play();
        }
        // Unscaled time lets the crack end even while the game's time scale is 0.
        co_await engine::DelayMs(CrackMs, engine::DelayType::Unscaled, GetCancellationTokenOnDestroy());
        if (IsActiveAndEnabled()) {
            StopIfPlaying(screenCrackParticle.Get());
        }
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Log(std::string("CameraScreenFX: ") + error.what());
    }
}

void CameraScreenFX::OnCarRecovering() {
    if (!inited) {
        return;
    }
    turboVal = 0.0f;
    SendBlur(0.0f);
}

// Acts at once instead of waiting for a tick. An effect that is off is passed as null and skipped.
// After a resume, UpdateScreenDirt stops the dirt again if the road has no screen effects.
void CameraScreenFX::OnGamePaused(bool pause) {
    paused = pause;
    engine::ParticleSystem* dirt = screenFxEnabled ? screenDirtParticle.Get() : nullptr;
    engine::ParticleSystem* weather = particle3DEnabled ? particle3D.Get() : nullptr;
    for (engine::ParticleSystem* system : {dirt, weather}) {
        if (pause) {
            StopIfPlaying(system);
        } else {
            PlayIfStopped(system);
        }
    }
}

void CameraScreenFX::OnGamePhaseChanged(Core::Phase phase) {
    switch (phase) {
    case Core::Phase::LEVEL_LOADED:
        OnLevelLoaded();
        break;
    case Core::Phase::COUNT_DOWN:
        OnCountDown();
        break;
    case Core::Phase::FINISH:
        OnFinish();
        break;
    case Core::Phase::TUTORIAL_CINEMATIC_COMPLETE:
        if (runUpdate) {
            StartTick();
        }
        break;
    default:
        break;
    }
}

// A versus race holds the dirt and the tick back until the countdown; other modes start them as
// soon as the level is loaded.
void CameraScreenFX::OnLevelLoaded() {
    const bool versus = IsVersusRace();
    if (screenFxEnabled && screenDirtParticle) {
        if (versus) {
            StopIfPlaying(screenDirtParticle.Get());
        } else {
            PlayIfStopped(screenDirtParticle.Get());
        }
    }
    if (runUpdate && !versus) {
        StartTick();
    }
}

void CameraScreenFX::OnCountDown() {
    if (screenFxEnabled && screenDirtParticle) {
        PlayIfStopped(screenDirtParticle.Get());
    }
    if (runUpdate) {
        StartTick();
    }
}

// finished goes first so that a camera change can't rebuild the dirt, and the update ends before
// the objects it uses are taken away. The weather stays but returns to its standstill pose: height
// 6, no tilt.
void CameraScreenFX::OnFinish() {
    finished = true;
    DisposeUpdate();
    if (screenFxEnabled && screenDirtParticle) {
        engine::Destroy(&screenDirtParticle->GetSceneObject());
        screenDirtParticle = nullptr;
        screenFXMainModule = nullptr;
    }
    if (particle3DEnabled && particle3DTransform) {
        particle3DTransform->SetLocalEulerAngles(particle3DMinRot);
        particle3DTransform->SetLocalPosition(particle3DStartPos);
    }
    if (engine::ParticleSystem* crack = screenCrackParticle.Get()) {
        crack->GetSceneObject().SetActive(false);
    }
    // Has to come before Dispose: the material is shared, so its last amount could outlive the
    // overlay. Clearing the reference afterwards makes later SendBlur calls do nothing.
    SendBlur(0.0f);
    if (CameraMotionBlur* blur = motionBlurInstance.Get()) {
        blur->Dispose();
    }
    motionBlurInstance = nullptr;
}

// Object and flag change together, so Tick and OnGamePaused leave the weather alone while its
// object is inactive. With no weather the flag is not touched.
void CameraScreenFX::OnTunnelTrigger(bool particleState) {
    if (engine::ParticleSystem* weather = particle3D.Get()) {
        weather->GetSceneObject().SetActive(particleState);
        particle3DEnabled = particleState;
    }
}

// Only the crack's path is stored here; OnCreate resolves it to a particle system. An empty
// template name leaves motionBlurTemplate as it was, and if that is null no overlay is made.
void CameraScreenFX::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    screenCrackPath = engine::JsonValue(data, "screenCrackParticle", screenCrackPath);
    if (const std::string name = engine::JsonValue(data, "motionBlurTemplate", std::string()); !name.empty()) {
        motionBlurTemplate = engine::Prefab::Load(name);
    }
}

} // namespace Module::Cameras
