#pragma once

#include "cars/presentation/CarVisualsSeam.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "presentation/car/CarDirt.h"
#include "presentation/car/ExhaustPops.h"
#include "presentation/car/StopLights.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
class Prefab;
class SceneObject;
class Transform;
} // namespace engine

namespace Module::Core {
class TrackSettings;
}

namespace Module::Cars {

class BodyParticle;
class TireParticle;
struct CarReading;

// A car's visual submodule: the body, glass and lights materials it writes, the livery, reflection and road shadow
// on them, the body's dirt and wetness through the race, the front and stop lights and the projected shadows, and
// the car's effects: exhaust pops, turbo flames, impact sparkles, body dust and tyre spray, with their detail
// levels, pause, the podium and replays.
class Visuals : public CarVisualsSeam {
public:
    // Copies of the car's state this frame that the effects read (replays fill them from the recording).
    float particleFactor = 0.0f;
    bool manualRevRunning = false;
    bool reversing = false;

    void DOCommonSettings(CarController& owner, bool isMainMenu) override;
    void DOIngameSettings(CarController& owner) override;
    void Update(float deltaTime) override;
    void ChangeCubemap(engine::Cubemap* cubemap) override;
    void ChangeLivery(engine::Texture* texture) override;
    void ClearLights() override;
    void SetRoadShadowState(bool state) override;
    void ChangeQuality() override;
    void SetShadowsOffset(bool high) override;
    void Release() override;
    void WashCar() override;
    void ReplayUpdate(const Snapshot& snapshot) override;
    void CollisionEnter(std::span<const engine::ContactPoint> contacts) override;
    void ChangeTurboState(bool state) override;
    void SetPaused(bool paused) override;
    void SetActive(bool active, bool visualsHidden, float snapInterval) override;
    void OnCameraAngleChanged(CameraAngle angle) override;
    void SetForPodium() override;

    engine::Material* BodyMaterial() const { return bodyMaterial.Get(); }
    engine::Material* GlassMaterial() const { return glassMaterial.Get(); }
    engine::Material* LightMaterial() const { return lightMaterial.Get(); }
    const CarDirt& Dirt() const { return dirt; }
    engine::ParticleSystem* ExhaustParticle(int index) const { return exhausts[index].Get(); }
    engine::ParticleSystem* TurboParticle(int index) const { return flames[index].Get(); }
    engine::SceneObject* Sparkle() const { return sparksInstance.Get(); }
    const std::vector<engine::Ref<TireParticle>>& TireParticles() const { return tireParticles; }
    const std::vector<engine::Ref<BodyParticle>>& BodyParticles() const { return bodyParticles; }
    bool TireParticlesOk() const { return tireParticlesOk; }
    bool Active() const { return active; }
    bool VisualsHidden() const { return visualsHidden; }

private:
    // The first set-up's materials: a duplicated rival writes its own body copy, every other car the model's; a
    // rival writes its own copy of the lights, the player's cars the settings' one.
    void TakeMaterials(CarController& owner);
    void TakeLightsMaterial(CarController& owner);
    void ApplyRacerLivery(CarController& owner);
    void DODirtSettings(bool isMainMenu);
    CarDirt::Owner DirtOwner(bool isMainMenu) const;
    void WriteDirt(const CarDirt::Changes& changes);
    void SetUpLightsAndShadows(bool isMainMenu, const Core::TrackSettings* track);
    void UpdateDirt();
    void UpdateLights(bool checkTime);
    void SetFloat(engine::Material* material, int id, float value);
    engine::Material* LookUpBody();
    void CopyCarState(const CarReading& reading);
    void UpdateEffects();
    void UpdateBodyDust();
    void UpdateTireParticles();

    // Effects, made once per car at the race set-up.
    void MakeEffects(CarController& owner);
    void MakeExhausts(CarController& owner);
    void MakeBodyDust(CarController& owner);
    void MakeTireParticles(CarController& owner);
    void MakeFlames(CarController& owner);
    void UpdateExhaust();
    void KillExhaust(bool ignoreTimeScale);
    void StopExhaustsAndFlames();
    void ShowDetail();
    void ReduceDetail(bool hidden, float snapInterval);

    engine::Ref<engine::Material> bodyMaterial;
    engine::Ref<engine::Material> glassMaterial;
    engine::Ref<engine::Material> lightMaterial;
    // The rival's own lights copy, released with the car.
    std::unique_ptr<engine::Material> ownLights;
    CarDirt dirt;
    StopLights stopLights;
    ExhaustPops pops;
    // The exhaust pops and the turbo flames at the first and second exhaust pivot.
    engine::Ref<engine::ParticleSystem> exhausts[2];
    engine::Ref<engine::ParticleSystem> flames[2];
    engine::Ref<engine::SceneObject> sparksInstance;
    std::vector<engine::Ref<BodyParticle>> bodyParticles;
    std::vector<engine::Ref<TireParticle>> tireParticles;
    bool tireParticlesOk = false;
    bool turboParticlesOk = false;
    bool particleKilling = false;
    engine::Color orgTurboColor;
    float sparkleDuration = 0.0f;
    float deltaTime = 0.02f;
    float speedFactor = 0.0f;
    float angularVelocityY = 0.0f;
    bool shifting = false;
    bool gasPedalPressing = false;
    bool turboTimeout = true;
    bool visualsHidden = false;
    bool active = true;
    bool onceSetted = false;
};

} // namespace Module::Cars
