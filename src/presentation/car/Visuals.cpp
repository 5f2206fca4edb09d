/*
 * Drives a car's materials, lights and projected meshes from set-up to release. DOIngameSettings
 * makes the effects and then runs the common set-up, which takes the materials and livery once but
 * redoes dirt, reflection, lights and shadows on each call. Update does nothing until that race
 * set-up is finished; it then copies the frame's reading into members that the exhaust, spray,
 * light and dust steps read. Dirt goes on blending while the visuals are hidden or inactive. The
 * owner pointer is kept from set-up, so entry points such as ChangeLivery and ClearLights do
 * nothing before it.
 */
#include "presentation/car/Visuals.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/controller/CarController.h"
#include "cars/race/CarRacer.h"
#include "cars/services/GameModeServices.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "foundation/constants/ShaderVars.h"
#include "foundation/meshsnapping/MeshSnap.h"
#include "modes/GameMode.h"
#include "presentation/car/BodyParticle.h"
#include "presentation/car/TireParticle.h"
#include "race/track/TrackSettings.h"

namespace Module::Cars {

namespace {

using Core::ShaderVars;
using OstrelLib::MeshSnapping::MeshSnap;

// Snapping switches on this long after a race car is set up, once it has settled on the road.
constexpr float SnapDelay = 1.0f;
// Rivals' shadows follow the road this often in a race.
constexpr float RivalSnapInterval = 0.01f;
constexpr float MenuShadowOffset = 0.03f;
constexpr float RaceShadowOffset = 0.07f;

// Can be null, so the callers test the result before reading the track's settings.
const Core::TrackSettings* Track() {
    return Core::TrackSettings::Instance();
}

// Shows or hides a projected mesh and switches its snapping after the delay (0: at once).
void SetSnap(MeshSnap* snap, bool visible, float delay, bool snapping) {
    // A car need not carry the mesh, so a missing one is skipped here instead of at the calls.
    if (!snap) {
        return;
    }
    snap->SetVisibility(visible);
    snap->SetEnabled(delay, snapping);
}

} // namespace

void Visuals::TakeMaterials(CarController& owner) {
    glassMaterial = owner.GetGlassMaterial();
    // Without a body mesh even a duplicated car falls back to the model's material.
    if (owner.IsDuplicatedCar() && owner.BodyMesh) {
        bodyMaterial = owner.BodyMesh->GetMaterial();
    } else {
        bodyMaterial = owner.GetBodyMaterial();
    }
    if (!lightMaterial) {
        TakeLightsMaterial(owner);
    }
}

// The glow values are written into the material itself, so a rival sharing the settings' material
// would light its brakes on the player's car too. The copy must therefore also be put on the
// renderers that show it: the two projected lights and the car's own light mesh.
void Visuals::TakeLightsMaterial(CarController& owner) {
    engine::Material* settings = engine::Resources::Load<engine::Material>(CarSettings::Instance().carLightsMaterial);
    if (!settings) {
        return;
    }
    if (owner.IsPlayer()) {
        lightMaterial = settings;
        return;
    }
    ownLights = std::make_unique<engine::Material>(*settings);
    lightMaterial = ownLights.get();
    for (MeshSnap* snap : {owner.FrontLight.Get(), owner.StopLight.Get()}) {
        if (engine::MeshRenderer* renderer = snap ? snap->GetMeshRenderer() : nullptr) {
            renderer->SetSharedMaterial(ownLights.get());
        }
    }
    if (owner.Light) {
        owner.Light->SetSharedMaterial(ownLights.get());
    }
}

// Needs the body material and the car pointer, so it runs after TakeMaterials. Without racer data
// or a texture name the car keeps the livery it has.
void Visuals::ApplyRacerLivery(CarController& owner) {
    const Core::CarRacer* racer = owner.RacerData();
    if (racer && !racer->liveryTexture.empty()) {
        ChangeLivery(engine::Resources::Load<engine::Texture2D>(racer->liveryTexture));
    }
}

void Visuals::DOCommonSettings(CarController& owner, bool isMainMenu) {
    car = &owner;
    // Materials come first because livery, dirt, reflection and lights are all written onto them.
    // The guard keeps a later set-up, such as menu then race, from taking them again or putting
    // the racer's livery over a changed one.
    if (!onceSetted) {
        onceSetted = true;
        TakeMaterials(owner);
        ApplyRacerLivery(owner);
    }
    DODirtSettings(isMainMenu);
    // In the menu the track counts as absent, which leaves the reflection alone and keeps the
    // wet-weather light, the dynamic shadow and the road shadow off.
    const Core::TrackSettings* track = isMainMenu ? nullptr : Track();
    if (track) {
        ChangeCubemap(track->cubemap.Get());
    }
    SetUpLightsAndShadows(isMainMenu, track);
}

void Visuals::SetUpLightsAndShadows(bool isMainMenu, const Core::TrackSettings* track) {
    CarController& owner = *car;
    const bool race = !isMainMenu;
    const bool wet = track && track->IsWetAtmosphere();
    // In a race the lights' snapping comes on after the delay; in the menu it goes off at once.
    const float raceDelay = race ? SnapDelay : 0.0f;
    // The front light needs both its projected mesh and its glow value, so the two follow the same
    // condition: a race on a wet track.
    SetSnap(owner.FrontLight.Get(), race && wet, raceDelay, race);
    SetFloat(lightMaterial.Get(), ShaderVars::_FrontLight(), race && wet ? 1.0f : 0.0f);
    // The stop light starts hidden and dark; UpdateLights shows it when braking calls for it. Its
    // snapping is still prepared here, so that it already lies on the road by then.
    SetSnap(owner.StopLight.Get(), false, raceDelay, race);
    SetFloat(lightMaterial.Get(), ShaderVars::_StopLight(), 0.0f);
    const bool dynamicShadow = race && track && track->DynamicShadowEnabled();
    SetSnap(owner.DynamicShadow.Get(), dynamicShadow, SnapDelay, dynamicShadow);
    if (dynamicShadow && !owner.IsPlayer()) {
        owner.DynamicShadow->snapInterval = RivalSnapInterval;
        owner.DynamicShadow->ResetSnapInterval();
    }
    if (MeshSnap* ao = owner.AOShadow.Get()) {
        ao->SetPosOffset(race ? RaceShadowOffset : MenuShadowOffset);
        // This shadow is visible in menu and race alike. Only its snapping differs, and in the
        // menu that is switched off after the delay, not at once.
        SetSnap(ao, true, SnapDelay, race);
        if (race && !owner.IsPlayer()) {
            ao->snapInterval = RivalSnapInterval;
            ao->ResetSnapInterval();
        }
    }
    if (owner.RoadShadowCam) {
        // A false state still has work to do: it switches the camera off and gives the materials
        // the rivals' texture.
        SetRoadShadowState(race && owner.IsPlayer() && track && track->RoadShadowEnabled());
    }
}

CarDirt::Owner Visuals::DirtOwner(bool isMainMenu) const {
    const CarController& owner = *car;
    if (!owner.IsPlayer()) {
        // The condition groups as "menu, or not in the tutorial", so a rival in the menu is a
        // Rival whatever its race state.
        return isMainMenu || owner.State() != RaceState::Tutorial ? CarDirt::Owner::Rival : CarDirt::Owner::Tutorial;
    }
    if (!isMainMenu && owner.State() == RaceState::Tutorial) {
        return CarDirt::Owner::Tutorial;
    }
    // Tested before the bonus check below, which reads the car's data.
    if (!owner.Data) {
        return CarDirt::Owner::PlayerWithoutCar;
    }
    Core::GameModeServices& mode = Core::GameModeServices::Current();
    if (!isMainMenu && owner.Data->IsBonusCar() && mode.Exists() && mode.IsBonusMode()) {
        return CarDirt::Owner::BonusCarInBonusMode;
    }
    return CarDirt::Owner::Player;
}

// Picks the starting and the required dirt through CarDirt, copies the required values to the
// members of the same names and writes the result to the body. The body material is looked up
// first because WriteDirt does nothing without one.
void Visuals::DODirtSettings(bool isMainMenu) {
    LookUpBody();
    CarDirt::Saved saved;
    // Rivals, and a player without car data, go on with a default Saved.
    if (car->IsPlayer() && car->Data) {
        saved = {car->Data->GetDirt(), car->Data->GetWetness(), car->Data->GetDirtColor()};
    }
    engine::Random& random = engine::Random::Presentation();
    const CarDirt::Owner owner = DirtOwner(isMainMenu);
    if (isMainMenu) {
        // The random colour is drawn for rivals only; other owners pass a default colour.
        const engine::Color rivalColor =
            owner == CarDirt::Owner::Rival ? Core::GameMode::GetRandomBodyDirtColor() : engine::Color();
        dirt.MenuSetUp(owner, saved, rivalColor, random);
    } else {
        const Core::TrackSettings* track = Track();
        // Without a track the dust is a neutral mid grey.
        const engine::Color trackColor = track ? track->bodyDirtColor : engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
        dirt.RaceSetUp(owner, saved, track && track->IsWetAtmosphere(), trackColor, random);
    }
    requiredDirtAmount = dirt.requiredDirtAmount;
    requiredWetness = dirt.requiredWetness;
    requiredDirtColor = dirt.requiredDirtColor;
    // All three are written, changed or not, since the material may still hold the values of an
    // earlier set-up.
    WriteDirt({true, true, true});
}

void Visuals::WriteDirt(const CarDirt::Changes& changes) {
    engine::Material* body = bodyMaterial.Get();
    if (!body) {
        return;
    }
    if (changes.dirt) {
        body->SetFloat(ShaderVars::_DirtValue(), dirt.dirt);
    }
    if (changes.wetness) {
        body->SetFloat(ShaderVars::_Wetness(), dirt.wetness);
    }
    if (changes.color) {
        body->SetColor(ShaderVars::_DustColor(), dirt.dirtColor);
    }
}

void Visuals::DOIngameSettings(CarController& owner) {
    car = &owner;
    // A second race set-up of the same car must not make the particle systems again, as they would
    // play on top of the first ones.
    if (!Inited()) {
        MakeEffects(owner);
    }
    DOCommonSettings(owner, false);
    // Set last, so that Update and the effect calls that test it stay idle until effects and
    // materials are in place.
    SetInited(true);
}

void Visuals::Update(float frameTime) {
    if (!Inited() || !car) {
        return;
    }
    const CarReading& reading = car->Reading();
    // Copied before the hidden check below because the dirt blend needs it even when the other
    // effects are skipped.
    speedFactor = reading.speedFactor;
    if (car->State() == RaceState::Started) {
        UpdateDirt();
    }
    if (visualsHidden || !active) {
        return;
    }
    deltaTime = frameTime;
    CopyCarState(reading);
    if (car->IsPlayer()) {
        UpdateExhaust();
    }
    if (tireParticlesOk) {
        UpdateTireParticles();
    }
    UpdateLights(true);
    UpdateBodyDust();
}

void Visuals::CopyCarState(const CarReading& reading) {
    particleFactor = reading.particleFactor;
    // Halved for the dust: a reading of 0.8 gives 0.4, the sideways offset the dust pivot eases
    // toward.
    slideAmount = 0.5f * reading.slideAmount;
    angularVelocityY = reading.angularVelocityY;
    shifting = reading.shifting;
    gasPedalPressing = reading.gasPressed;
    reversing = reading.reversing;
    stopLigthtsOn = reading.stopLightsOn;
    turboTimeout = reading.turboTimeout;
    manualRevRunning = reading.manualRevRunning;
}

void Visuals::UpdateTireParticles() {
    for (const auto& spray : tireParticles) {
        if (spray) {
            spray->OnUpdate(deltaTime);
        }
    }
}

// The plume's pivot leans toward the slide; each plume then moves it further back with its strength.
void Visuals::UpdateBodyDust() {
    if (engine::Transform* pivot = car->DustPivot.Get()) {
        engine::Vector3 position = pivot->LocalPosition();
        // Eases by the frame's share of the remaining distance: from 0 toward 0.4 with a 0.02 s
        // frame, x moves by 0.008. The clamp keeps a frame longer than a second from overshooting.
        position.x += (slideAmount - position.x) * engine::math::Clamp01(deltaTime);
        pivot->SetLocalPosition(position);
    }
    for (const auto& dust : bodyParticles) {
        if (dust) {
            dust->OnUpdate(deltaTime);
        }
    }
}

void Visuals::UpdateDirt() {
    if (!bodyMaterial) {
        return;
    }
    // Blend advances the dirt state and reports which values changed, so only those reach the
    // material.
    WriteDirt(dirt.Blend(speedFactor, car->GetPathRate()));
}

void Visuals::UpdateLights(bool checkTime) {
    engine::Material* lights = lightMaterial.Get();
    if (!lights) {
        return;
    }
    // The current glow is read back from the material, which is its only store here, so a value
    // written elsewhere, as by ClearLights, is where the next step starts.
    const StopLights::Step step = stopLights.Update(stopLigthtsOn, checkTime, engine::Time::GameTime(), deltaTime,
                                                    lights->GetFloat(ShaderVars::_StopLight()));
    MeshSnap* stopLight = car->StopLight.Get();
    // The mesh is shown before the glow is written and hidden after it, so a fade-out ends on its
    // last value before the mesh disappears.
    if (step.show && stopLight) {
        stopLight->SetVisibility(true);
    }
    if (step.write) {
        lights->SetFloat(ShaderVars::_StopLight(), step.glow);
    }
    if (step.hide && stopLight) {
        stopLight->SetVisibility(false);
    }
}

void Visuals::SetFloat(engine::Material* material, int id, float value) {
    // Skips the write when the material already holds nearly the same value. A material that lacks
    // the property is still written to.
    if (material && !(material->HasProperty(id) && engine::math::Approximately(material->GetFloat(id), value))) {
        material->SetFloat(id, value);
    }
}

engine::Material* Visuals::LookUpBody() {
    // Looks the material up only while none is held, so a duplicated car's own copy is not
    // replaced by the model's.
    if (!bodyMaterial && car) {
        bodyMaterial = car->GetBodyMaterial();
    }
    return bodyMaterial.Get();
}

void Visuals::ChangeLivery(engine::Texture* texture) {
    if (!car || !texture) {
        return;
    }
    if (engine::Material* body = LookUpBody()) {
        body->SetTexture(ShaderVars::_MainTex(), texture);
    }
}

void Visuals::ChangeCubemap(engine::Cubemap* cubemap) {
    if (!car || !cubemap) {
        return;
    }
    if (!glassMaterial) {
        glassMaterial = car->GetGlassMaterial();
    }
    // Body and glass get the same reflection; either may be missing.
    for (engine::Material* material : {bodyMaterial.Get(), glassMaterial.Get()}) {
        if (material) {
            material->SetTexture(ShaderVars::_Cubemap(), cubemap);
        }
    }
}

void Visuals::ClearLights() {
    if (!car) {
        return;
    }
    // A zero delay takes the snapping off at once, with no wait for the race delay.
    SetSnap(car->FrontLight.Get(), false, 0.0f, false);
    SetSnap(car->StopLight.Get(), false, 0.0f, false);
    SetFloat(lightMaterial.Get(), ShaderVars::_FrontLight(), 0.0f);
    SetFloat(lightMaterial.Get(), ShaderVars::_StopLight(), 0.0f);
}

void Visuals::SetRoadShadowState(bool state) {
    if (!car) {
        return;
    }
    // Can run before the materials have been taken, so it fetches them itself, from the car's own
    // meshes for a duplicated car.
    if (car->IsDuplicatedCar() && !bodyMaterial) {
        bodyMaterial = car->BodyMesh ? car->BodyMesh->GetMaterial() : nullptr;
        glassMaterial = car->GlassMesh ? car->GlassMesh->GetMaterial() : nullptr;
    } else {
        LookUpBody();
        if (!glassMaterial) {
            glassMaterial = car->GetGlassMaterial();
        }
    }
    // Only the player's car draws its own road shadow. Rivals, and the player with the shadow off,
    // take the AI texture and a disabled camera.
    const bool own = state && car->IsPlayer();
    if (car->RoadShadowCam) {
        if (auto* camera = car->RoadShadowCam->GetSceneObject().GetComponent<engine::Camera>()) {
            camera->SetEnabled(own);
        }
    }
    const CarSettings& settings = CarSettings::Instance();
    const std::string& name = own ? settings.playerTexture : settings.aiTexture;
    // The name is checked first; for an unknown asset the materials keep the texture they have.
    engine::Texture* texture =
        engine::Content::FindAsset(name) ? engine::Resources::Load<engine::Texture2D>(name) : nullptr;
    for (engine::Material* material : {bodyMaterial.Get(), glassMaterial.Get()}) {
        if (material && texture) {
            material->SetTexture(ShaderVars::_RoadShadowTex(), texture);
        }
    }
}

void Visuals::ChangeQuality() {
    if (car) {
        const Core::TrackSettings* track = Track();
        // The player check is left to SetRoadShadowState, so this can be called for rivals too.
        SetRoadShadowState(track && track->RoadShadowEnabled());
    }
}

void Visuals::SetShadowsOffset(bool high) {
    if (!car) {
        return;
    }
    for (MeshSnap* snap : {car->AOShadow.Get(), car->DynamicShadow.Get()}) {
        if (snap) {
            snap->SetPosOffset(high);
        }
    }
}

void Visuals::Release() {
    if (car && !car->IsPlayer() && ownLights) {
        // The reference is dropped before the copy it points to is freed. The player's lights
        // belong to the settings and are left alone.
        lightMaterial = nullptr;
        ownLights.reset();
    }
}

} // namespace Module::Cars
