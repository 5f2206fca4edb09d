#pragma once

#include "cars/modules/SubModule.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/math/Color.h"
#include "engine/physics/Collision.h"

#include <span>

namespace engine {
class Cubemap;
class Texture;
} // namespace engine

namespace Module::Cars {

struct Snapshot;

// What a car asks of its visual module (livery, dirt, lights, shadows and the car's particle effects): the race
// presentation's car visuals implement it and install them through CarPresentationServices; without them the car
// shows nothing of these.
class CarVisualsSeam : public SubModule {
public:
    // The body's dirt (0..1), wetness (0..1) and dirt colour to reach by the race's end; the player's racer saves
    // them when the race ends.
    float requiredDirtAmount = 0.0f;
    float requiredWetness = 0.0f;
    engine::Color requiredDirtColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Half the skid module's slide amount and the brake-light flag, as the body shows them; the race recorder reads
    // them.
    float slideAmount = 0.0f;
    bool stopLigthtsOn = false;

    // Race visuals.
    virtual void DOIngameSettings(CarController& owner) { (void)owner; }
    // Livery, dirt, cube map and lights for menus or races.
    virtual void DOCommonSettings(CarController& owner, bool isMainMenu) {
        (void)owner;
        (void)isMainMenu;
    }
    // The car shown clean, without its dirt (the bonus race's turntable).
    virtual void WashCar() {}
    // Re-applies what depends on the quality setting (the road shadow from the track settings).
    virtual void ChangeQuality() {}
    // Hides the car's visuals in the first-person view and shows them in the third-person views.
    virtual void OnCameraAngleChanged(CameraAngle angle) { (void)angle; }
    // Shadows, lights, exhaust and turbo effects off for the podium.
    virtual void SetForPodium() {}
    // Pauses or resumes every particle effect of the car.
    virtual void SetPaused(bool paused) { (void)paused; }
    // Frees a rival's own light material.
    virtual void Release() {}
    // Sparks at the contact points near the car's height.
    virtual void CollisionEnter(std::span<const engine::ContactPoint> contacts) { (void)contacts; }
    virtual void ChangeTurboState(bool state) { (void)state; }
    // The raised or normal height of the car's shadow meshes.
    virtual void SetShadowsOffset(bool high) { (void)high; }
    // Shows or hides shadows, lights and particles of a car coming into or leaving play.
    virtual void SetActive(bool active, bool visualsHidden, float snapInterval) {
        (void)active;
        (void)visualsHidden;
        (void)snapInterval;
    }
    // The reflection cube map of the body and glass materials; null takes it away.
    virtual void ChangeCubemap(engine::Cubemap* cubemap) { (void)cubemap; }
    // The body's livery; null changes nothing.
    virtual void ChangeLivery(engine::Texture* texture) { (void)texture; }
    // Front and stop lights off and hidden.
    virtual void ClearLights() {}
    // The road-shadow camera and texture: the player's own image when on, the rivals' plain one otherwise.
    virtual void SetRoadShadowState(bool state) { (void)state; }
    // Lights and effects from a recorded state of the car.
    virtual void ReplayUpdate(const Snapshot& snapshot) { (void)snapshot; }
    // A rival's cheaper body and glass materials, or its own.
    virtual void SetOptimization(bool optimize) { (void)optimize; }
};

} // namespace Module::Cars
