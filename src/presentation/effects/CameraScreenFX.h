#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Task.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <string>

namespace engine {
class Prefab;
class Transform;
} // namespace engine

namespace Module::Cars {
class CarController;
}

namespace Module::Core {
class TrackSettings;
}

namespace Module::Cameras {

namespace InterlacedRendering {
class CameraRenderingManager;
}
class CameraMotionBlur;

// The race's effects over and in front of the player's view, from the track's screen-effect templates: screen dirt
// on the FX camera whose opacity follows skidding, speed and turbo; screen drops; weather particles in front of the
// 3D camera that tilt and sink as the car speeds up; the motion-blur overlay on the final camera, from the turbo and,
// in some modes, the speed; the crack on a crash. It sits on the race camera rig beside the rendering manager.
// The rig's cameras are found by name ("FXCamera", "3DCamera", "FinalCamera", in any case) below its root.
// Data: the player-loop run triggers, {"screenCrackParticle": "<path below this object>", "motionBlurTemplate":
// "<template>"}.
class CameraScreenFX : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IUpdate {
public:
    static constexpr const char* TypeName = "CameraScreenFX";
    // The skid total that counts as a fully dirty screen.
    static constexpr float DirtSkidReference = 35.0f;
    // Below this particle factor the screen stays clean.
    static constexpr float DirtParticleFactorMin = 0.2f;
    // Unscaled milliseconds the crack plays.
    static constexpr int CrackMs = 1500;
    // The turbo blur counts as gone within this of 0.
    static constexpr float TurboRestEpsilon = 0.004f;

    // What one frame of the effects reads of the player's car.
    struct CarState {
        float speedFactor = 0.0f;
        float particleFactor = 0.0f;
        // The wheels' skid against DirtSkidReference, 0..1.
        float skidIntensity = 0.0f;
        bool turboModuleExists = false;
        bool turboRunning = false;
        float turboFactor = 0.0f;
        bool turboTimeout = true;
        // The blur of the turbo's level in force.
        float turboMotionBlur = 0.0f;
        bool recovering = false;
        // Reversing or braking toward reverse.
        bool reversing = false;
        // The road under the car dirties the screen, and how much.
        bool roadScreenFX = false;
        engine::Vector2 dirtRange;
    };

    static inline const engine::Vector3 particle3DMinRot{0.0f, 0.0f, 0.0f};
    static inline const engine::Vector3 particle3DMaxRot{70.0f, 0.0f, 0.0f};
    static inline const engine::Vector3 particle3DStartPos{0.0f, 6.0f, 6.13f};
    static inline const engine::Vector3 particle3DEndPos{0.0f, 1.0f, 6.13f};

    engine::Ref<engine::ParticleSystem> screenCrackParticle;
    engine::Prefab* motionBlurTemplate = nullptr;
    engine::Ref<engine::Transform> FXCamera;
    engine::Ref<engine::Transform> camera3D;
    engine::Ref<engine::Transform> finalCamera;
    bool speedBasedMotionBlur = false;
    bool screenFxEnabled = false;
    bool inited = false;
    engine::Ref<InterlacedRendering::CameraRenderingManager> renderingManager;
    engine::Ref<CameraMotionBlur> motionBlurInstance;
    engine::Ref<engine::ParticleSystem> particle3D;
    engine::Ref<engine::Transform> particle3DTransform;
    bool particle3DEnabled = false;
    engine::Ref<engine::ParticleSystem> screenDirtParticle;
    engine::ParticleSystem::MainModule* screenFXMainModule = nullptr;
    engine::Prefab* screenDirtTemplate = nullptr;
    engine::Ref<Cars::CarController> car;
    bool runUpdate = false;
    float turboVal = 0.0f;
    float dirtIntensity = 0.0f;
    bool paused = false;

    CameraScreenFX();

    // The dirt's intensity 0..1 for the car's state: 0 below the particle factor minimum.
    static float DirtIntensity(const CarState& state);
    // The dirt's alpha for an intensity on the road's range.
    static float DirtAlpha(float intensity, const CarState& state);
    // The turbo blur one frame closer to 0.
    static float DecayTurbo(float value, float deltaTime);
    static CarState Read(Cars::CarController& car);

    // One frame of the effects for the car's state.
    void Tick(const CarState& state, float deltaTime);
    void OnUpdate() override;
    // Stops the dirt when it plays.
    void ClearScreenDirt();

    void OnGamePhaseChanged(Core::Phase phase);
    void OnGamePaused(bool pause);
    void OnScreenFxStateChanged();
    void OnCamAngleChanged(int angle);
    void OnTunnelTrigger(bool particleState);
    void OnCarCrash();
    void OnCarRecovering();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool FindCameras();
    engine::Task<void> SetUpEffects();
    engine::Task<void> ListenToCar();
    engine::Task<void> PassWorldImage();
    engine::Task<void> PlayCrack();
    void SetUpScreenEffects(const Core::TrackSettings& settings);
    void SetUpMotionBlur();
    void MakeScreenDirt();
    void SetScreenFX();
    void UpdateParticle3D(float speedFactor);
    void UpdateScreenDirt(const CarState& state);
    void UpdateMotionBlur(const CarState& state, float deltaTime);
    void SendBlur(float value);
    void StartTick();
    void OnLevelLoaded();
    void OnCountDown();
    void OnFinish();

    std::string screenCrackPath;
    bool finished = false;
};

} // namespace Module::Cameras
