#pragma once

#include "cars/presentation/CarVisualsSeam.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "presentation/car/CarDirt.h"
#include "presentation/car/StopLights.h"

#include <memory>

namespace Module::Core {
class TrackSettings;
}

namespace Module::Cars {

// A car's visual submodule: the body, glass and lights materials it writes, the livery, reflection and road shadow
// on them, the body's dirt and wetness through the race, the front and stop lights and the projected shadows.
class Visuals : public CarVisualsSeam {
public:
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

    engine::Material* BodyMaterial() const { return bodyMaterial.Get(); }
    engine::Material* GlassMaterial() const { return glassMaterial.Get(); }
    engine::Material* LightMaterial() const { return lightMaterial.Get(); }
    const CarDirt& Dirt() const { return dirt; }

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

    engine::Ref<engine::Material> bodyMaterial;
    engine::Ref<engine::Material> glassMaterial;
    engine::Ref<engine::Material> lightMaterial;
    // The rival's own lights copy, released with the car.
    std::unique_ptr<engine::Material> ownLights;
    CarDirt dirt;
    StopLights stopLights;
    float deltaTime = 0.02f;
    float speedFactor = 0.0f;
    bool visualsHidden = false;
    bool active = true;
    bool onceSetted = false;
};

} // namespace Module::Cars
