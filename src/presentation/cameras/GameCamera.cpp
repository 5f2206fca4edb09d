/*
 * Sets up the race camera and ties it to the player's car. OnCreate finds the camera and the
 * follow rig, picks the field of view for the screen's shape and starts StartAsync, which waits
 * for a game phase and then for the car before it adds the remaining listeners and starts the
 * physics tick. Angle changes arrive through the PlayerDB event, go through OnCamAngleChanged and
 * end in ChangeCam, which writes the rig's style and far offsets. OnDestroy takes the listeners
 * off again.
 */
#include "presentation/cameras/GameCamera.h"

#include "cars/controller/CarController.h"
#include "data/PlayerDB.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "foundation/constants/TweenAnimIds.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/DebugUtil.h"
#include "modes/GameMode.h"
#include "presentation/cameras/CarFollowCamera.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "ui/widgets/UIRootAspect.h"

#include <array>
#include <cstddef>
#include <exception>
#include <string>

namespace Module::Cameras {

namespace {

// Every angle change eases the rig over this time.
constexpr float AngleChangeSeconds = 0.3f;

// The camera created last holds this. A camera clears it only while it is still the holder, so an
// old one going away late does not unset its successor.
GameCamera* instance = nullptr;

// The player's car, once the race core has made it.
Cars::CarController* PlayersCar() {
    Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    return player != nullptr ? player->controller.Get() : nullptr;
}

// Falls back to Rally while no mode is current, which is why the angle change waits for a mode
// before it asks.
Core::CameraFollowStyle ModeFollowStyle() {
    const Core::GameMode* mode = Core::GameMode::Current();
    return mode != nullptr ? mode->CameraFollowStyle() : Core::CameraFollowStyle::Rally;
}

} // namespace

GameCamera::GameCamera() {
    // Only the late update runs from creation. The physics tick is started by StartFixedTick, and
    // the frame tick by the first-person angle.
    updateRun = RunTrigger::Manual;
    fixedUpdateRun = RunTrigger::Manual;
    lateUpdateRun = RunTrigger::Created;
}

GameCamera::~GameCamera() {
    if (instance == this) {
        instance = nullptr;
    }
}

GameCamera* GameCamera::Instance() {
    return instance;
}

engine::Transform& GameCamera::Self() const {
    // self is filled in OnCreate, so this must not be called before then.
    return *self;
}

Core::GameManager* GameCamera::Manager() {
    return Core::GameManager::Self();
}

float GameCamera::MaxFOV() const {
    // With farFOV 55 and turboAdd 5 this is 60 in third person, but 55 in first person.
    return IsFPS() ? farFOV : farFOV + turboAdd;
}

float GameCamera::CameraFOV() const {
    return cam ? cam->FieldOfView() : 0.0f;
}

void GameCamera::SetCameraFOV(float fov) {
    if (cam) {
        cam->SetFieldOfView(fov);
    }
}

void GameCamera::OnCreate() {
    instance = this;
    self = &GetTransform();
    punchPivot = GetTransform().Find(punchPivotName);
    FindCamera();
    lowPassFilterFactor = accelerometerUpdateInterval;
    // The order matters from here: the aspect values write into the rig, so it has to be found
    // first, and the angle change derives its limits from the tpsFOV they choose.
    FindFollowCam();
    ChooseAspectValues();
    ResetCamera();
    // A direct call, so only this camera goes to the near angle and the event's other listeners
    // hear nothing.
    OnCamAngleChanged(static_cast<int>(CameraAngle::TPS));
    PlayerDB::OnCamAngleChanged.Add(this, &GameCamera::OnCamAngleChanged);
    Core::GameManager::OnGamePaused.Add(this, &GameCamera::OnGamePaused);
    StartAsync().Forget();
    PlayerLoopMono::OnCreate();
}

void GameCamera::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    // The punch tween is held by its own reference, outside the camChangeId group.
    if (engine::Tween* punch = punchTween.Get()) {
        punch->Kill();
    }
    Core::GameManager::OnGamePaused.Remove(this, &GameCamera::OnGamePaused);
    Core::GameManager::OnGamePhaseChanged.Remove(this, &GameCamera::OnGamePhaseChanged);
    PlayerDB::OnCamAngleChanged.Remove(this, &GameCamera::OnCamAngleChanged);
    Core::Callbacks::onGameIntroComplete.Remove(this, &GameCamera::OnIntroComplete);
    LeaveCar();
    PlayerLoopMono::OnDestroy();
}

void GameCamera::LeaveCar() {
    // Null when the camera goes away before a car was bound; then there is nothing to undo.
    if (Cars::CarController* driven = car.Get()) {
        driven->OnCarCrash.Remove(this, &GameCamera::OnCrash);
        driven->OnCollided.Remove(this, &GameCamera::Punch);
    }
}

void GameCamera::FindCamera() {
    if (!cam) {
        cam = GetSceneObject().FindInChildren<engine::Camera>(true);
        // The tilt pivot is the camera's own transform, so the two are always set together.
        tiltPivot = cam ? &cam->GetTransform() : nullptr;
    }
}

void GameCamera::FindFollowCam() {
    if (!followCam) {
        followCam = GetSceneObject().GetComponent<CarFollowCamera>();
    }
}

void GameCamera::ChooseAspectValues() {
    // Per aspect class, in the classes' order: the follow rig's extra look-ahead, the third-person FOV, the tutorial
    // FOV and what the tutorial adds to it.
    struct AspectRow {
        float forwardOffset;
        // Pointers to members let the table be a compile-time constant while the values still come
        // from this object's data.
        float GameCamera::*fov;
        float GameCamera::*tutorial;
        float tutorialAdd;
    };
    static constexpr std::array<AspectRow, 8> rows = {{
        {0.0f, &GameCamera::FOV_21_9, &GameCamera::tutorialFOV_min, 0.0f},
        {0.0f, &GameCamera::FOV_18_9, &GameCamera::tutorialFOV_min, 0.0f},
        {2.0f, &GameCamera::FOV_16_9, &GameCamera::tutorialFOV_max, 0.0f},
        {12.0f, &GameCamera::FOV_16_10, &GameCamera::tutorialFOV_max, 0.0f},
        {15.0f, &GameCamera::FOV_5_3, &GameCamera::tutorialFOV_max, 0.0f},
        {15.0f, &GameCamera::FOV_3_2, &GameCamera::tutorialFOV_max, 0.0f},
        {60.0f, &GameCamera::FOV_4_3, &GameCamera::tutorialFOV_max, 5.0f},
        {0.0f, &GameCamera::FOV_18_9, &GameCamera::tutorialFOV_min, 0.0f},
    }};
    // The aspect class is the index, so a new class needs a row at its own position. The FOV_4_3
    // row, with the defaults, gives tpsFOV 65, tutorialFOV 35 + 5 = 40 and a rig look-ahead of 28
    // + 60 = 88.
    const AspectRow& row = rows[static_cast<std::size_t>(UIRootAspect::GetAspectRatio())];
    tpsFOV = this->*row.fov;
    tutorialFOV = this->*row.tutorial + row.tutorialAdd;
    if (followCam) {
        followCam->aspectForwardOffset = row.forwardOffset;
    }
}

engine::Task<void> GameCamera::StartAsync() {
    try {
        // Destroying the camera cancels either wait by exception, so none of the steps after it
        // run on a dead object.
        const engine::CancellationToken token = GetCancellationTokenOnDestroy();
        co_await engine::WaitUntil(
            [] {
                const Core::GameManager* manager = Manager();
                return manager != nullptr && manager->phase != Core::Phase::NOT_SET;
            },
            token);
        Core::GameManager::OnGamePhaseChanged.Add(this, &GameCamera::OnGamePhaseChanged);
        listening = true;
        // The condition stores the car as a side effect, so once the wait ends car is set and can
        // be dereferenced below.
        co_await engine::WaitUntil(
            [this] {
                if (Cars::CarController* players = PlayersCar()) {
                    car = players;
                }
                return static_cast<bool>(car);
            },
            token);
        FindFollowCam();
        if (followCam) {
            // Has to come before the physics tick starts, because the rig places nothing until it
            // has a target.
            followCam->Initialize(ModeFollowStyle(), *car);
        }
        // LeaveCar must mirror these two listeners.
        car->OnCarCrash.Add(this, &GameCamera::OnCrash);
        car->OnCollided.Add(this, &GameCamera::Punch);
        // In tutorial mode the tick is not started here, so the rig stays where it is until
        // something else starts it.
        if (!tutorialMode) {
            StartFixedTick();
        }
    } catch (const engine::OperationCanceledException&) {
        // The director went away first.
    } catch (const std::exception& error) {
        // Nobody awaits this task, so an error is logged here instead of reaching a caller.
        OstrelLib::Utils::DebugUtil::Error(std::string("GameCamera: ") + error.what());
    }
}

void GameCamera::SetCameraAngle() {
    const CameraAngle stored = PlayerDB::Settings().camAngle;
    if (camAngle != stored) {
        // Goes through the event rather than setting camAngle, so this camera and the other
        // listeners change together. An unchanged angle is skipped and restarts no tweens.
        PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(stored));
    }
}

void GameCamera::SetCameraAngle(CameraAngle angle) {
    if (camAngle != PlayerDB::Settings().camAngle) {
        PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(angle));
    }
}

void GameCamera::OnGamePaused(bool pause) {
    // Resuming works in every phase but pausing only in START, so a phase change during a pause
    // cannot leave the camera paused.
    if (!pause) {
        SetPaused(false);
    } else if (gamePhase == Core::Phase::START) {
        SetPaused(true);
    }
}

void GameCamera::OnCamAngleChanged(int mode) {
    FindCamera();
    // One id is taken on first use and kept. Later changes kill the tweens under it, otherwise an
    // old and a new one would write the same rig value.
    if (camChangeId < 0) {
        camChangeId = Core::TweenAnimIds::GetId();
    } else {
        engine::Tweens::Kill(camChangeId);
    }
    // Values outside the enum's range, such as -1, become the near third-person angle.
    camAngle =
        mode >= 0 && mode <= static_cast<int>(CameraAngle::FPS) ? static_cast<CameraAngle>(mode) : CameraAngle::TPS;
    FindFollowCam();
    // For a tpsFOV of 55 the limits are 50 and 55.
    closeFOV = tpsFOV - 5.0f;
    farFOV = tpsFOV;
    // ChangeCam needs the mode's follow style, and OnCreate may come here before a mode exists.
    if (Core::GameMode::Current() != nullptr) {
        ChangeCam();
    } else {
        ChangeCamWhenModeIsCurrent().Forget();
    }
}

engine::Task<void> GameCamera::ChangeCamWhenModeIsCurrent() {
    try {
        co_await engine::WaitUntil([] { return Core::GameMode::Current() != nullptr; },
                                   GetCancellationTokenOnDestroy());
        // Reads camAngle only now, so if the angle changed several times during the wait, the
        // latest one counts.
        ChangeCam();
    } catch (const engine::OperationCanceledException&) {
        // The director went away first.
    }
}

void GameCamera::TweenFollowValue(float CarFollowCamera::*field, float to) {
    // The lambdas hold a copy of the reference and test it on every call, so a tween that outlives
    // the rig reads 0 and writes nothing.
    const engine::Ref<CarFollowCamera> rig = followCam;
    engine::Tweens::To([rig, field] { return rig ? (*rig).*field : 0.0f; },
                       [rig, field](float value) {
                           if (rig) {
                               (*rig).*field = value;
                           }
                       },
                       to, AngleChangeSeconds)
        .SetEase(engine::Ease::Linear)
        .SetId(camChangeId)
        .SetTarget(*this);
}

void GameCamera::ChangeCam() {
    if (!followCam) {
        return;
    }
    // 55 becomes 51.
    orgFOV = tpsFOV - 4.0f;
    switch (camAngle) {
    case CameraAngle::TPS:
        // Ends the frame tick that the first-person case starts.
        DisposeUpdate();
        followCam->farUpOffset = 0.0f;
        followCam->style = ModeFollowStyle();
        TweenFollowValue(&CarFollowCamera::farDistance, 0.0f);
        TweenFollowValue(&CarFollowCamera::farHeight, 0.0f);
        break;
    case CameraAngle::TPS_FAR:
        DisposeUpdate();
        followCam->style = ModeFollowStyle();
        // The look-at offset jumps at once, while distance and height ease over 0.3 seconds.
        followCam->farUpOffset = tpsFarTargetUpOffsetAdd;
        TweenFollowValue(&CarFollowCamera::farDistance, tpsFarDistanceAdd);
        TweenFollowValue(&CarFollowCamera::farHeight, tpsFarHeightAdd);
        break;
    case CameraAngle::FPS:
        // Set directly instead of eased. OnCamAngleChanged has already killed the running tweens,
        // so nothing overwrites these zeros.
        followCam->farDistance = 0.0f;
        followCam->farHeight = 0.0f;
        RunUpdateManual();
        // First person uses the Drift placement whatever the mode, so the rig keeps up with the
        // car without position smoothing.
        followCam->style = Core::CameraFollowStyle::Drift;
        break;
    }
}

void GameCamera::ResetCamera() {
    if (!tiltPivot) {
        return;
    }
    // Writes only on a difference, which leaves a pivot already at rest untouched.
    if (tiltPivot->LocalRotation() != engine::Quaternion::Identity()) {
        tiltPivot->SetLocalRotation(engine::Quaternion::Identity());
    }
    if (tiltPivot->LocalPosition() != engine::Vector3::Zero()) {
        tiltPivot->SetLocalPosition(engine::Vector3::Zero());
    }
}

void GameCamera::StartFixedTick() {
    RunFixedUpdateManual();
}

void GameCamera::StopTicks() {
    // The late update is not stopped here and goes on.
    DisposeFixedUpdate();
    DisposeUpdate();
}

void GameCamera::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    // OnCreate picks its values from these fields, so the data has to be read before it; a later
    // read would not reach tpsFOV or the tutorial FOV by itself.
    FOV_21_9 = engine::JsonValue(data, "FOV_21_9", FOV_21_9);
    FOV_18_9 = engine::JsonValue(data, "FOV_18_9", FOV_18_9);
    FOV_16_9 = engine::JsonValue(data, "FOV_16_9", FOV_16_9);
    FOV_5_3 = engine::JsonValue(data, "FOV_5_3", FOV_5_3);
    FOV_16_10 = engine::JsonValue(data, "FOV_16_10", FOV_16_10);
    FOV_3_2 = engine::JsonValue(data, "FOV_3_2", FOV_3_2);
    FOV_4_3 = engine::JsonValue(data, "FOV_4_3", FOV_4_3);
    tpsFarDistanceAdd = engine::JsonValue(data, "tpsFarDistanceAdd", tpsFarDistanceAdd);
    tpsFarHeightAdd = engine::JsonValue(data, "tpsFarHeightAdd", tpsFarHeightAdd);
    tpsFarTargetUpOffsetAdd = engine::JsonValue(data, "tpsFarTargetUpOffsetAdd", tpsFarTargetUpOffsetAdd);
    crashFOV = engine::JsonValue(data, "crashFOV", crashFOV);
    tutorialFOV_min = engine::JsonValue(data, "tutorialFOV_min", tutorialFOV_min);
    tutorialFOV_max = engine::JsonValue(data, "tutorialFOV_max", tutorialFOV_max);
    // Used once, for the child lookup in OnCreate.
    punchPivotName = engine::JsonValue(data, "punchPivot", punchPivotName);
}

} // namespace Module::Cameras
