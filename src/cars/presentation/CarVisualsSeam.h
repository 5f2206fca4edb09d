#pragma once

#include "cars/modules/SubModule.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/physics/Collision.h"

#include <span>

namespace engine {
class Cubemap;
}

namespace Module::Cars {

// What a car asks of its visual module (livery, dirt, lights, shadows and the car's particle effects): the race
// presentation's car visuals implement it and install them through CarPresentationServices; without them the car
// shows nothing of these.
class CarVisualsSeam : public SubModule {
public:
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
    virtual void ChangeCubemap(const engine::Cubemap* cubemap) { (void)cubemap; }
    // A rival's cheaper body and glass materials, or its own.
    virtual void SetOptimization(bool optimize) { (void)optimize; }
};

} // namespace Module::Cars
