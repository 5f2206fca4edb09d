/*
 * Drives one car's sound set from the car's state. Initialize makes or finds the set and links it
 * back through its feed pointer. After that Update, IntroUpdate or ReplayFixedUpdate stores RPM,
 * throttle, shift and speed in this module's fields, writes the speed factor straight onto the
 * set, and then calls its OnUpdate. Collision, turbo start and handbrake events go through only
 * while the module is enabled and initialised. Destroy cuts the links before the set's object
 * goes, and calling it again does nothing more.
 */
#include "presentation/sound/Sound.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/HierarchyUtil.h"
#include "presentation/audio/AudioController.h"
#include "presentation/sound/CarRoad.h"
#include "presentation/sound/CarSound.h"
#include "race/track/RoadSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Module::Audio {

namespace {

// Auto-throttle lets go of the gas in a cautious assist above this speed factor.
constexpr float CautiousAssist = 0.92f;
constexpr float CautiousSpeedFactor = 0.6f;
constexpr float ManualRevScreech = 0.9f;
constexpr float ManualRevRate = 7.0f;
// A recorded 8000 RPM is fed to the set as 7000.
constexpr float ReplayRPMFactor = 0.875f;
constexpr float ReplaySilentSpeedFactor = 0.1f;
// A speed factor of 0.6 becomes 0.9; from about 0.67 up the clamp in ReplayFixedUpdate holds it at
// 1.
constexpr float ReplaySpeedFactorGain = 1.5f;
constexpr float DefaultSkidIntensity = 18.0f;

float RoadSkidIntensity(const Cars::CarController& car) {
    const std::shared_ptr<const Core::RoadSettings> road = CurrentRoadSettings(car);
    return road ? road->GetSkidSoundStartIndensity() : DefaultSkidIntensity;
}

} // namespace

Sound::~Sound() {
    Destroy();
}

CarSound* Sound::CreateSet() {
    Cars::CarController& owner = *car;
    if (owner.Data == nullptr) {
        CarSound* found = owner.GetSceneObject().FindInChildren<CarSound>(true);
        // A set that sits on the car's own object is not stored in setObject, because Destroy
        // would then delete the whole car with it.
        if (found != nullptr && &found->GetSceneObject() != &owner.GetSceneObject()) {
            setObject = &found->GetSceneObject();
        }
        return found;
    }
    const std::string name =
        owner.IsPlayer() ? owner.Data->engineSoundTemplate : Cars::CarSettings::Instance().aiEngineSoundTemplate;
    // An empty template name and a prefab that does not load both end as null, which Initialize
    // answers by disabling the module.
    const engine::Prefab* prefab = name.empty() ? nullptr : engine::Prefab::Load(name);
    if (prefab == nullptr) {
        return nullptr;
    }
    engine::SceneObject& made = OstrelLib::Utils::HierarchyUtil::Create(*prefab, &owner.GetTransform());
    // Stored before the component lookup, so that a template without a CarSound still leaves an
    // object Destroy can remove.
    setObject = &made;
    return made.GetComponent<CarSound>();
}

void Sound::Initialize(Cars::CarController* owner) {
    CarSoundSeam::Initialize(owner);
    // A repeated call keeps the set already made instead of creating a second one beside it.
    if (!car || soundModule != nullptr) {
        return;
    }
    soundModule = CreateSet();
    if (soundModule == nullptr) {
        SetEnabled(false);
        return;
    }
    // The link comes before the set's own Initialize, so that its set-up can already reach this
    // module.
    soundModule->feed = this;
    soundModule->Initialize(*car);
    SetInited(true);
    soundModule->SetActive(PlayerDB::Settings().sfx);
}

void Sound::SetEnabled(bool enable) {
    CarSoundSeam::SetEnabled(enable);
    SetActive(enable);
}

void Sound::SetActive(bool active) {
    if (soundModule != nullptr) {
        soundModule->SetActive(active);
    }
}

// Looks at the set's enabled state, whereas CanForward looks at this module's own flag.
bool Sound::CanPlay() const {
    return Inited() && car && soundModule != nullptr && soundModule->IsEnabled();
}

bool Sound::CanForward() const {
    return Enabled() && Inited() && soundModule != nullptr;
}

float Sound::RPMRate() const {
    return soundModule != nullptr ? soundModule->clipsValue : 0.0f;
}

float Sound::SkidAmount() const {
    return car->wheels ? car->wheels->GetSkidIntensity(driftSoundIntensity) : 0.0f;
}

void Sound::Update(float deltaTime) {
    if (!CanPlay()) {
        return;
    }
    const Cars::CarReading& reading = car->Reading();
    RPM = reading.soundRPM;
    // Must come before SkidAmount below, which measures the skid against this intensity.
    driftSoundIntensity = RoadSkidIntensity(*car);
    isShifting = reading.shifting;
    // With auto-throttle on, an assist of 0.95 and a speed factor of 0.7 count as a lifted pedal,
    // even while the turbo runs. At a speed factor of 0.5 the real pedal or the turbo decides.
    const bool autoThrottleLift = InputManager::AutoThrottle() && car->assists->cautious > CautiousAssist &&
                                  reading.speedFactor > CautiousSpeedFactor;
    gasPedalPressing = !autoThrottleLift && (reading.gasPressed || reading.turboRunning);
    speed = reading.localForwardVelocity;
    soundModule->skidAmount = SkidAmount();
    soundModule->speedFactor = reading.speedFactor;
    soundModule->OnUpdate(deltaTime);
}

void Sound::FixedUpdate(float deltaTime) {
    (void)deltaTime;
    if (soundModule != nullptr) {
        soundModule->OnFixedUpdate();
    }
}

void Sound::IntoStarted() {
    if (soundModule != nullptr && car && car->IsPlayer()) {
        // The player's car gets Doppler for the length of the intro; IntroComplete sets it back to
        // zero.
        soundModule->SetDoppler(1.0f);
    }
}

void Sound::IntroComplete() {
    if (soundModule != nullptr && car && car->IsPlayer()) {
        soundModule->SetDoppler(0.0f);
    }
}

void Sound::IntroUpdate(float deltaTime) {
    if (!Inited() || !Enabled() || !car) {
        return;
    }
    const Cars::CarReading& reading = car->Reading();
    // Outside a manual rev the pedal counts as held throughout the intro, whatever the input says.
    gasPedalPressing = reading.manualRevRunning ? reading.gasPressed : true;
    RPM = std::max(reading.soundRPM, reading.rpm);
    speed = car->velocityMagnitude;
    isShifting = false;
    if (soundModule != nullptr) {
        // The skid amount is left alone here, so the value eased by SetManualRevStatus is not
        // overwritten.
        soundModule->speedFactor = reading.speedFactor;
        soundModule->OnUpdate(deltaTime);
    }
}

void Sound::SetManualRevStatus(bool status, float deltaTime) {
    if (soundModule == nullptr) {
        return;
    }
    const float target = status ? ManualRevScreech : 0.0f;
    // Each call closes a share of the remaining gap: at 0.02 s the share is 0.14, so the first
    // call from 0 reaches 0.126 and later ones creep towards 0.9. The clamp stops a frame longer
    // than about 0.14 s from overshooting the target.
    soundModule->skidAmount += engine::math::Clamp01(ManualRevRate * deltaTime) * (target - soundModule->skidAmount);
}

void Sound::ReplayFixedUpdate(const Cars::Snapshot& snapshot) {
    RPM = snapshot.RPM * ReplayRPMFactor;
    // The pedal is inferred from the snapshot: on throttle unless the car is shifting or its stop
    // lights are on.
    gasPedalPressing = !snapshot.shifting && !snapshot.stopLightsOn;
    speed = snapshot.speed;
    isShifting = snapshot.shifting;
    const float fixedDeltaTime = engine::Time::FixedDeltaTime();
    if (soundModule != nullptr && car) {
        // Below a tenth of the speed factor the skid is forced to zero, so a nearly standing car
        // makes no screech in a replay.
        soundModule->skidAmount = snapshot.speedFactor < ReplaySilentSpeedFactor ? 0.0f : SkidAmount();
        soundModule->speedFactor = engine::math::Clamp01(car->SpeedFactor * ReplaySpeedFactorGain);
        soundModule->OnUpdate(fixedDeltaTime);
    }
    // A replay step stands in for both kinds of update, so the set's fixed update is run from here
    // as well.
    FixedUpdate(fixedDeltaTime);
}

void Sound::PlayCarCollision(float volume) {
    if (CanForward()) {
        soundModule->PlayCollisionSound(volume);
    }
}

void Sound::OnTurboPressed(int level) {
    (void)level;
    if (CanForward()) {
        soundModule->OnTurboPresed();
    }
}

void Sound::OnTurboEnd() {
    if (AudioController* controller = AudioController::Instance()) {
        controller->OnTurboEnd();
    }
}

void Sound::OnHandbrakePressed() {
    if (CanForward()) {
        soundModule->OnHandbrakePressed();
    }
}

void Sound::SetPaused(bool paused) {
    if (soundModule != nullptr) {
        soundModule->Pause(paused);
    }
}

void Sound::OnCameraAngleChanged(CameraAngle angle) {
    if (soundModule != nullptr) {
        soundModule->OnCameraAngleChanged(angle);
    }
}

void Sound::Destroy() {
    if (soundModule != nullptr) {
        // The set drops its sources while its feed still points here; only then is the link cut
        // and the object destroyed.
        soundModule->DestroyAll();
        soundModule->feed = nullptr;
    }
    soundModule = nullptr;
    if (engine::SceneObject* made = setObject.Get()) {
        engine::Destroy(made);
    }
    setObject = nullptr;
}

// Returns the set to rest at the engine's minimum RPM with the throttle off. It writes to the
// set's own copies, not to this module's fields, which the next update fills again.
void Sound::Clear() {
    if (soundModule == nullptr) {
        return;
    }
    if (car) {
        soundModule->currentRPM = car->engine->minRPM;
    }
    soundModule->gasPedalPressing = false;
    soundModule->gasPedalValue = 0.0f;
    soundModule->isShifting = false;
}

} // namespace Module::Audio
