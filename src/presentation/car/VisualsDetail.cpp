// The car visuals' detail levels, pause, podium and replay.
#include "presentation/car/Visuals.h"

#include "cars/controller/CarController.h"
#include "cars/wheels/Snapshot.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"
#include "foundation/constants/ShaderVars.h"
#include "foundation/meshsnapping/MeshSnap.h"
#include "presentation/car/BodyParticle.h"
#include "presentation/car/TireParticle.h"
#include "race/track/TrackSettings.h"

namespace Module::Cars {

namespace {

using OstrelLib::MeshSnapping::MeshSnap;

// The podium car's road shadow is drawn for this long, then its camera switches off.
constexpr int PodiumShadowMs = 500;

// A missing track counts as dry.
bool WetTrack() {
    const Core::TrackSettings* track = Core::TrackSettings::Instance();
    return track && track->IsWetAtmosphere();
}

void Show(MeshSnap* snap) {
    if (snap) {
        snap->SetVisibility(true);
        // Also undoes an interval that ReduceDetail may have changed.
        snap->ResetSnapInterval();
    }
}

// Skips empty references, so the actions can take the particle by reference without a test.
template <typename Particles, typename Action> void ForEach(const Particles& particles, Action&& action) {
    for (const auto& particle : particles) {
        if (particle) {
            action(*particle);
        }
    }
}

// Camera and token are taken by value because the coroutine outlives its caller; references could
// dangle after the first wait.
engine::Task<void> DrawRoadShadowOnce(engine::Ref<engine::Camera> camera, engine::CancellationToken token) {
    camera->SetEnabled(true);
    try {
        co_await engine::DelayMs(PodiumShadowMs, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
        // Cancelled means the car is being destroyed, so the camera is not touched again.
        co_return;
    }
    // The camera may have gone during the wait, so it is tested again.
    if (camera) {
        camera->SetEnabled(false);
    }
}

} // namespace

void Visuals::SetActive(bool isActive, bool hidden, float snapInterval) {
    // Only a change of the two flags counts; a call with the same flags and another interval does
    // nothing.
    if (isActive == active && hidden == visualsHidden) {
        return;
    }
    active = isActive;
    visualsHidden = hidden;
    // The flags are kept even without a car, so Update respects them once one is set up.
    if (!car) {
        return;
    }
    if (active) {
        ShowDetail();
    } else {
        ReduceDetail(hidden, snapInterval);
    }
}

void Visuals::ShowDetail() {
    const bool wet = WetTrack();
    // The weather decides which projection returns: the dynamic shadow on a dry track, the front
    // light on a wet one.
    if (!wet) {
        Show(car->DynamicShadow.Get());
    }
    Show(car->AOShadow.Get());
    if (wet) {
        Show(car->FrontLight.Get());
    }
    ForEach(bodyParticles, [](BodyParticle& p) { p.Play(); });
    ForEach(tireParticles, [](TireParticle& p) { p.Play(); });
    for (const auto& exhaust : exhausts) {
        // Only exhausts that ReduceDetail caught playing are paused, so idle ones stay silent.
        // Flames were stopped there, not paused, and wait for the next boost.
        if (exhaust && exhaust->IsPaused()) {
            exhaust->Play();
        }
    }
}

// Has two levels. Hidden takes the projected meshes and the body dust away; otherwise they stay,
// but the meshes snap less often or not at all. Tyre spray, exhausts and flames halt in both.
void Visuals::ReduceDetail(bool hidden, float snapInterval) {
    const bool wet = WetTrack();
    MeshSnap* snaps[] = {car->AOShadow.Get(), car->DynamicShadow.Get(), wet ? car->FrontLight.Get() : nullptr};
    if (hidden) {
        // Hides the front light without asking about the weather, unlike the list above, which
        // includes it only on a wet track.
        for (MeshSnap* snap : {car->AOShadow.Get(), car->DynamicShadow.Get(), car->FrontLight.Get()}) {
            if (snap) {
                snap->SetVisibility(false);
            }
        }
        ForEach(bodyParticles, [](BodyParticle& p) { p.Stop(); });
    } else {
        for (MeshSnap* snap : snaps) {
            if (!snap) {
                continue;
            }
            // An interval of -1 means no snapping at all: the mesh stays visible but stops
            // following the road. Any other value becomes the new interval.
            if (snapInterval != -1.0f) {
                snap->ChangeSnapInterval(snapInterval);
            } else {
                snap->SetEnabled(0.0f, false);
            }
        }
    }
    ForEach(tireParticles, [](TireParticle& p) { p.Stop(); });
    for (const auto& exhaust : exhausts) {
        if (exhaust && exhaust->IsPlaying()) {
            exhaust->Pause();
        }
    }
    for (const auto& flame : flames) {
        if (flame && flame->IsPlaying()) {
            flame->Stop();
        }
    }
}

void Visuals::OnCameraAngleChanged(CameraAngle angle) {
    const bool firstPerson = angle == CameraAngle::FPS;
    // First person is inactive and hidden at once, other angles are neither. The -1 has no effect
    // here, because the hidden branch does not read the interval.
    SetActive(!firstPerson, firstPerson, -1.0f);
}

void Visuals::SetPaused(bool paused) {
    ForEach(bodyParticles, [paused](BodyParticle& p) { p.SetPaused(paused); });
    ForEach(tireParticles, [paused](TireParticle& p) { p.SetPaused(paused); });
    if (paused) {
        for (const auto* set : {&exhausts, &flames}) {
            for (const auto& particle : *set) {
                // Only playing systems are paused, so the resume below can tell them from idle
                // ones by IsPaused. Clear removes the particles already in the air.
                if (particle && particle->IsPlaying()) {
                    particle->Pause();
                    particle->Clear();
                }
            }
        }
        return;
    }
    for (const auto& exhaust : exhausts) {
        if (exhaust && exhaust->IsPaused()) {
            exhaust->Play();
        }
    }
    const bool turboRunning = car && car->IsTurboRunning();
    for (const auto& flame : flames) {
        if (flame && flame->IsPaused()) {
            flame->Play();
            // A flame paused through a boost that ended meanwhile ends cleanly.
            if (!turboRunning) {
                flame->Stop();
            }
        }
    }
}

void Visuals::SetForPodium() {
    if (!car) {
        return;
    }
    // Set directly, not through SetActive, because the podium needs its own mix: the AO shadow
    // stays while the effects are destroyed. It also makes Update stop before the effects.
    active = false;
    if (MeshSnap* shadow = car->DynamicShadow.Get()) {
        shadow->SetVisibility(false);
    }
    if (MeshSnap* ao = car->AOShadow.Get()) {
        ao->SetForPodium();
    }
    if (MeshSnap* stop = car->StopLight.Get()) {
        stop->SetVisibility(false);
        stop->SetEnabled(0.0f, false);
    }
    if (engine::Transform* cam = car->RoadShadowCam.Get()) {
        if (auto* camera = cam->GetSceneObject().GetComponent<engine::Camera>()) {
            // Forget lets the task run on by itself; the token ends it with the car.
            DrawRoadShadowOnce(camera, car->GetCancellationTokenOnDestroy()).Forget();
        }
    }
    SetFloat(lightMaterial.Get(), Core::ShaderVars::_StopLight(), 0.0f);
    for (auto* set : {&exhausts, &flames}) {
        for (auto& particle : *set) {
            if (particle) {
                engine::Destroy(&particle->GetSceneObject());
            }
            // Emptied so that later calls, such as SetPaused, skip the destroyed systems.
            particle = nullptr;
        }
    }
    ForEach(bodyParticles, [](BodyParticle& p) { p.Destroy(); });
    ForEach(tireParticles, [](TireParticle& p) { p.Destroy(); });
}

// Takes the place of Update in a replay: it fills the same members from the recording, then runs
// the light, exhaust, dust and spray steps. Dirt is not blended here.
void Visuals::ReplayUpdate(const Snapshot& snapshot) {
    if (!car) {
        return;
    }
    deltaTime = engine::Time::FixedDeltaTime();
    reversing = false;
    // The snapshot gives no pedal here, so the gas counts as pressed whenever the car neither
    // brakes nor shifts.
    gasPedalPressing = !snapshot.stopLightsOn && !snapshot.shifting;
    stopLigthtsOn = snapshot.stopLightsOn;
    particleFactor = snapshot.speedFactor;
    speedFactor = snapshot.speedFactor;
    slideAmount = snapshot.slideAmount;
    angularVelocityY = snapshot.angularVelocity;
    // KillExhaust needs this to be true, so pops can end during a replay.
    turboTimeout = true;
    UpdateLights(false);
    UpdateExhaust();
    UpdateBodyDust();
    UpdateTireParticles();
}

void Visuals::WashCar() {
    if (engine::Material* body = LookUpBody()) {
        // Written straight to the material; the dirt state keeps its values.
        body->SetFloat(Core::ShaderVars::_DirtValue(), 0.0f);
        body->SetFloat(Core::ShaderVars::_Wetness(), 0.0f);
    }
}

} // namespace Module::Cars
