#pragma once

#include "engine/tasks/Task.h"
#include "presentation/sound/CarSound.h"
#include "presentation/sound/EngineLayer.h"

namespace Module::Audio {

// A rival's sound set: one engine layer, heard only within distanceLimit metres of the player; farther away it
// holds no source at all. Data: CarSound's, "distanceLimit", and "highOnClip", "highVolCurve", "highPitchCurve"
// (the idle, low and medium layers of the template are read and kept but never played).
class AICarSounds : public CarSound {
public:
    static constexpr const char* TypeName = "AICarSounds";

    float distanceLimit = 50.0f;
    EngineLayer engineIdle;
    EngineLayer lowOn;
    EngineLayer medOn;
    EngineLayer highOn;

    void Initialize(Cars::CarController& owner) override;
    void SetDoppler(float doppler) override;
    void OnUpdate(float deltaTime) override;
    void DestroyAll() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayHighLayer();
    // Sets up again 50 ms (scaled) after the set is enabled, unless its source exists.
    engine::Task<void> SetUpAfterEnabling();
};

} // namespace Module::Audio
