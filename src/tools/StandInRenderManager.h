#pragma once

#include "race/services/ICameraRenderingManager.h"

namespace Module::Cars {

// A render manager without cameras: ready at once, so a headless level load never waits for it, and every
// rendering change is nothing to apply.
class StandInRenderManager : public Core::ICameraRenderingManager {
public:
    bool Ready() const override { return true; }
    engine::Camera* Camera3D() const override { return nullptr; }
    void SetCameraRenderState(bool state, bool changeFinalCam) override {
        (void)state;
        (void)changeFinalCam;
    }
    void SetQuality() override {}
    void SetAntiAliasing() override {}
    void ResetRendering() override {}
};

} // namespace Module::Cars
