#pragma once

#include "cars/race/GamePhase.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace Module::Cars {
class CarController;
}

namespace Module::Core {
class GameManager;
}

namespace Module::Cameras {

class CameraAnimPosition;
class CarFollowCamera;

// Directs the race camera rig on the player's car: the intro, follow and finish shots per game phase, the player's
// camera angle, the follow rig's modifiers from turbo, drift and handbrake every physics step, the field of view,
// the roll by the device's tilt, the collision shake and the crash throw. It sits on the rig's root with the follow
// rig; the first camera below the root is its camera and tilt pivot, "punchPivot" the child between that takes
// the shake. Every race starts in the near third-person angle; the race types bring back the player's own.
//
// Data: the player-loop run triggers, "punchPivot" (a child's name), the third-person FOV per aspect class
// ("FOV_21_9", "FOV_18_9", "FOV_16_9", "FOV_5_3", "FOV_16_10", "FOV_3_2", "FOV_4_3"), "tpsFarDistanceAdd",
// "tpsFarHeightAdd", "tpsFarTargetUpOffsetAdd", "crashFOV", "tutorialFOV_min", "tutorialFOV_max".
class GameCamera : public OstrelLib::PlayerLoop::PlayerLoopMono,
                   public OstrelLib::PlayerLoop::IFixedUpdate,
                   public OstrelLib::PlayerLoop::IUpdate,
                   public OstrelLib::PlayerLoop::ILateUpdate {
public:
    static constexpr const char* TypeName = "GameCamera";
    static constexpr const char* IntroTag = "CamIntroPos";
    static constexpr const char* FinishTag = "CamFinishPos";
    // Seconds of real time from the finish shot to the game-over state, and of the crash shot.
    static constexpr float FinishShotSeconds = 6.5f;
    static constexpr float CrashShotSeconds = 1.7f;

    enum class CamState : std::uint8_t { None = 0, Intro = 1, Game = 2, Finish = 3, GameOver = 4 };

    std::vector<CameraAnimPosition*> introPositions;
    std::vector<CameraAnimPosition*> finishPositions;
    engine::Ref<CameraAnimPosition> introPosition;
    engine::Ref<CameraAnimPosition> finishPosition;
    bool introComplete = false;
    float fovDelayTimer = 0.0f;
    Core::Phase gamePhase = Core::Phase::NOT_SET;
    bool wasTutorial = false;
    bool crashed = false;
    int camChangeId = -1;
    float turboAdd = 0.0f;
    float driftingSide = 0.0f;
    engine::TweenRef punchTween;
    bool tutorialMode = false;
    bool listening = false;
    engine::Ref<engine::Camera> cam;
    engine::Ref<Cars::CarController> car;
    engine::Ref<CarFollowCamera> followCam;
    float orgFOV = 0.0f;
    float closeFOV = 0.0f;
    float farFOV = 0.0f;
    float deltaTime = 0.02f;
    engine::Ref<engine::Transform> tiltPivot;
    engine::Ref<engine::Transform> punchPivot;
    static constexpr float accelerometerUpdateInterval = 1.0f / 6.0f;
    float lowPassFilterFactor = accelerometerUpdateInterval;
    engine::Vector3 smoothTiltValue;
    CameraAngle camAngle = CameraAngle::TPS;
    CamState camState = CamState::None;
    float FOV_21_9 = 50.0f;
    float FOV_18_9 = 55.0f;
    float FOV_16_9 = 55.0f;
    float FOV_5_3 = 64.0f;
    float FOV_16_10 = 61.0f;
    float FOV_3_2 = 65.0f;
    float FOV_4_3 = 65.0f;
    float tpsFOV = 55.0f;
    float tpsFarDistanceAdd = 1.0f;
    float tpsFarHeightAdd = 0.25f;
    float tpsFarTargetUpOffsetAdd = 0.2f;
    float crashFOV = 55.0f;
    float tutorialFOV_min = 25.0f;
    float tutorialFOV_max = 35.0f;
    float tutorialFOV = 30.0f;

    GameCamera();
    ~GameCamera() override;

    // The scene's director; null when there is none.
    static GameCamera* Instance();

    bool IsFPS() const { return camAngle == CameraAngle::FPS; }
    // Back to the player's stored angle.
    void SetCameraAngle();
    // To the angle, unless the player's stored angle is in force already.
    void SetCameraAngle(CameraAngle angle);
    void OnGamePhaseChanged(Core::Phase phase);
    void OnGamePaused(bool pause);
    void OnCamAngleChanged(int mode);
    void OnIntroComplete();
    void OnCrash();
    void Punch();
    float MaxFOV() const;
    static Core::GameManager* Manager();
    engine::Transform& Self() const;

    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ChooseAspectValues();
    engine::Task<void> StartAsync();
    engine::Task<void> ChangeCamWhenModeIsCurrent();
    void FindCamera();
    void FindFollowCam();
    void ChangeCam();
    // The angle-change tweens of a follow-rig value.
    void TweenFollowValue(float CarFollowCamera::*field, float to);
    void ResetCamera();
    void PlayIntroAnimation();
    void PlayFinishAnimation();
    void UpdateShot(CameraAnimPosition& marker);
    void PlaceAt(const CameraAnimPosition& marker);
    void OnLevelLoaded();
    void OnStartPhase();
    void OnFinish();
    void OnTutorialCinematicStarted();
    void OnTutorialCinematicComplete();
    void OnTutorialCinematicSkip();
    // The follow shot again after a tutorial phase, with the rig's height and look-at changed.
    void RepositionForTutorial(float fov, float heightModifier, float targetUpModifier);
    void OnTutorialHandOverComplete();
    void UpdateModifiers();
    void UpdateArcadeModifiers(float handbrake);
    void UpdateDriftModifiers(float handbrake);
    void UpdateRallyModifiers(float handbrake);
    void UpdateRallyHandbrake();
    void UpdateRallyLookAt(float handbrake);
    void UpdateFOV();
    void UpdateFPSFOV(float& fov) const;
    void UpdateTPSFOV(float& fov);
    void TiltCamera();
    void StartFixedTick();
    void StopTicks();
    void LeaveCar();
    float CameraFOV() const;
    void SetCameraFOV(float fov);

    engine::Ref<engine::Transform> self;
    std::string punchPivotName = "PunchPivot";
};

} // namespace Module::Cameras
