/*
 * Turns changes of the game phase into camera states and starts the shots and eases that belong to
 * them. OnGamePhaseChanged is the way in; it sets camState, which decides what the fixed step does
 * next. Intro and finish shots take a marker found by tag, and UpdateShot then copies its pose to
 * the camera step by step. The tutorial hand-over runs as two tween sequences, the second started
 * by the first one's completion, with tutorialMode holding off the normal steering until both are
 * done.
 */
#include "cars/controller/CarController.h"
#include "cars/modules/Arcade.h"
#include "data/PlayerDB.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "modes/GameMode.h"
#include "presentation/cameras/CameraAnimPosition.h"
#include "presentation/cameras/CarFollowCamera.h"
#include "presentation/cameras/GameCamera.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "race/types/VS.h"
#include "ui/overlays/UITransition.h"

#include <vector>

namespace Module::Cameras {

namespace {

using Core::Phase;

// The start pull-in: how far behind the grid the rig begins, and when and how fast it closes in after START.
constexpr float StartLineIntroDistance = 0.65f;
constexpr float PullInDelay = 2.0f;
constexpr float PullInSeconds = 2.0f;
// The tutorial hand-over: the rig's modifiers, the first ease and, after it, the second one's wait and times.
constexpr float TutorialIntroDistance = 0.8f;
constexpr float HandOverSeconds = 2.0f;
constexpr float SecondSequenceDelay = 7.0f;
constexpr float SecondSequenceSeconds = 0.3f;
constexpr float SecondSequenceIntroSeconds = 1.2f;
// Shorter than SecondSequenceDelay and counted from the same moment, so the controls phase is
// requested about 0.8 s before the second ease starts.
constexpr float ControlsTutorialDelay = 6.2f;
// A finish shot without marker on the car's own first-person point: the body's shaking toned down.
constexpr float FinishOnCarShake = 0.5f;

// Answers false when there is no current mode or game type, which leaves out the pull-in.
bool StartsOnTheLine() {
    const Core::GameMode* mode = Core::GameMode::Current();
    const Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr;
    return type != nullptr && type->introMode == Cars::IntroMode::StartLine;
}

bool VersusLostAutomatically() {
    const Core::GameMode* mode = Core::GameMode::Current();
    const Core::VS* versus = mode != nullptr ? mode->AsVSGameType() : nullptr;
    return versus != nullptr && versus->autoLose;
}

// Tagged objects without the component are skipped, so the list can be empty even when the tag is
// in use.
std::vector<CameraAnimPosition*> MarkersTagged(const char* tag) {
    std::vector<CameraAnimPosition*> markers;
    for (engine::SceneObject* object : engine::SceneObject::FindSceneObjectsWithTag(tag)) {
        if (CameraAnimPosition* marker = object->GetComponent<CameraAnimPosition>()) {
            markers.push_back(marker);
        }
    }
    return markers;
}

// The list must not be empty; both callers test that first. The index relies on the integer Range
// leaving out its upper bound: three markers give 0 to 2.
CameraAnimPosition* PickOne(const std::vector<CameraAnimPosition*>& markers) {
    if (markers.size() == 1) {
        return markers.front();
    }
    return markers[static_cast<std::size_t>(engine::Random::Presentation().Range(0, static_cast<int>(markers.size())))];
}

// A float field of the follow rig as a tween's getter and setter.
template <typename Rig> auto RigValue(const engine::Ref<Rig>& rig, float Rig::*field) {
    // Both lambdas hold a reference and test it, so a tween that outlasts the rig reads 0 and
    // writes nothing.
    return std::pair{[rig, field] { return rig ? (*rig).*field : 0.0f; },
                     [rig, field](float value) {
                         if (rig) {
                             (*rig).*field = value;
                         }
                     }};
}

// Returns the running tween so that callers can chain a delay, ease or target, or add it to a
// sequence.
template <typename Rig> engine::Tween& TweenRig(const engine::Ref<Rig>& rig, float Rig::*field, float to, float time) {
    auto [get, set] = RigValue(rig, field);
    return engine::Tweens::To(get, set, to, time);
}

} // namespace

void GameCamera::OnGamePhaseChanged(Phase phase) {
    // A repeated phase is dropped, otherwise a second FINISH would restart the shot and schedule
    // another game-over call.
    if (phase == gamePhase) {
        return;
    }
    gamePhase = phase;
    switch (phase) {
    case Phase::LEVEL_LOADED:
        OnLevelLoaded();
        break;
    case Phase::COUNT_DOWN:
        // Has to come before camState is set: OnIntroComplete repositions the rig just when the
        // state is not yet Game, and would skip that if the order were swapped.
        if (!introComplete) {
            OnIntroComplete();
        }
        camState = CamState::Game;
        break;
    case Phase::START:
        OnStartPhase();
        break;
    case Phase::FINISH:
        OnFinish();
        break;
    case Phase::GAME_OVER_REWARDS:
        StopTicks();
        break;
    case Phase::TUTORIAL_CINEMATIC_STARTED:
        OnTutorialCinematicStarted();
        break;
    case Phase::TUTORIAL_CINEMATIC_COMPLETE:
        OnTutorialCinematicComplete();
        break;
    case Phase::PODIUM:
        camState = CamState::GameOver;
        break;
    case Phase::TUTORIAL_CINEMATIC_SKIP:
        OnTutorialCinematicSkip();
        break;
    default:
        break;
    }
}

void GameCamera::OnLevelLoaded() {
    SetPaused(false);
    // After a tutorial the hand-over's own tween brings introDistance to 0, so it is not reset
    // here.
    if (!wasTutorial && followCam) {
        followCam->introDistance = StartsOnTheLine() ? StartLineIntroDistance : 0.0f;
    }
    // Registered before the shot starts, so that a completion raised while it is being set up is
    // still heard.
    Core::Callbacks::onGameIntroComplete.Add(this, &GameCamera::OnIntroComplete);
    PlayIntroAnimation();
}

void GameCamera::OnStartPhase() {
    // The car may not have been known earlier; without it OnFixedUpdate returns at once and the
    // camera stands still.
    if (!car) {
        if (Core::RacerPlayer* player = Core::RacerPlayer::Existing()) {
            car = player->controller;
        }
    }
    camState = CamState::Game;
    if (wasTutorial || !followCam || !StartsOnTheLine() || followCam->introDistance <= 0.001f) {
        return;
    }
    // With a 2 s delay and a 2 s ease, a rig starting at 0.65 is fully closed in 4 s after START.
    TweenRig(followCam, &CarFollowCamera::introDistance, 0.0f, PullInSeconds)
        .SetDelay(PullInDelay)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(*this);
}

void GameCamera::OnFinish() {
    // The shake has to be killed before the pivot is zeroed, or its next update would write an
    // angle back and leave the finish shot crooked.
    if (engine::Tween* punch = punchTween.Get()) {
        punch->Kill();
    }
    if (punchPivot) {
        punchPivot->SetLocalPosition(engine::Vector3::Zero());
        punchPivot->SetLocalEulerAngles(engine::Vector3::Zero());
    }
    // A versus race lost automatically gets no finish shot; camState stays as it was and the angle
    // is set again.
    if (VersusLostAutomatically()) {
        SetCameraAngle();
        return;
    }
    PlayFinishAnimation();
}

// Reached both from the callback and from COUNT_DOWN, whichever comes first; the flag makes the
// second call do nothing. The rig is repositioned when a shot is being left, as the camera then
// stands at the marker and not behind the car.
void GameCamera::OnIntroComplete() {
    if (introComplete) {
        return;
    }
    introComplete = true;
    if (camState != CamState::Game) {
        camState = CamState::Game;
        if (followCam) {
            followCam->Reposition();
        }
    }
}

void GameCamera::PlaceAt(const CameraAnimPosition& marker) {
    if (marker.Self) {
        Self().SetPositionAndRotation(marker.Self->Position(), marker.Self->Rotation());
    }
}

void GameCamera::PlayIntroAnimation() {
    introPositions = MarkersTagged(IntroTag);
    // Without markers the race view starts at once. introComplete stays false, so COUNT_DOWN still
    // calls OnIntroComplete.
    if (introPositions.empty()) {
        camState = CamState::Game;
        return;
    }
    camState = CamState::Intro;
    introPosition = PickOne(introPositions);
    if (!introPosition) {
        return;
    }
    FindCamera();
    // The reset comes first, so that the marker's FOV and pose are the last to be written.
    ResetCamera();
    SetCameraFOV(introPosition->FOV);
    PlaceAt(*introPosition);
    introPosition->Play();
}

void GameCamera::PlayFinishAnimation() {
    ResetCamera();
    if (UITransition* transition = UITransition::Instance()) {
        transition->IngameFlash(1.0f, 0.2f);
    }
    // UpdateShot counts this up for intro shots too; time left over from one would shorten the
    // finish zoom's delay.
    fovDelayTimer = 0.0f;
    camState = CamState::Finish;
    finishPositions = MarkersTagged(FinishTag);
    if (finishPositions.empty()) {
        // Without tagged markers the car's own first-person point serves as one. If that is
        // missing too, finishPosition is null and OnFixedUpdate falls back to the first-person
        // angle.
        finishPosition = car && car->FpsCameraTarget ? &CameraAnimPosition::On(*car->FpsCameraTarget) : nullptr;
        if (car && car->arcade) {
            car->arcade->roughnessStrengh = FinishOnCarShake;
            car->arcade->suspensionStrength = FinishOnCarShake;
        }
    } else {
        finishPosition = PickOne(finishPositions);
    }
    if (!finishPosition) {
        return;
    }
    FindCamera();
    SetCameraFOV(finishPosition->FOV_Active ? finishPosition->FOV : tpsFOV);
    // Tells listeners that the view is now an outside one; camAngle itself is not changed here.
    PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::TPS));
    PlaceAt(*finishPosition);
    finishPosition->Play();
    // Ends the shot: OnFixedUpdate has no case for GameOver, so the camera then rests at its last
    // pose.
    engine::Tweens::DelayedCall(
        FinishShotSeconds, [this] { camState = CamState::GameOver; }, true)
        .SetTarget(*this);
}

// The marker is aimed at the car before its pose is copied, so the camera gets this step's aim and
// not the last one's.
void GameCamera::UpdateShot(CameraAnimPosition& marker) {
    if (!marker.Self) {
        return;
    }
    if (marker.lookAtCar && car && car->COM) {
        marker.Self->LookAt(car->COM->Position());
    }
    PlaceAt(marker);
    // A toFOV of 0 means no zoom, and one equal to FOV would change nothing.
    if (!marker.FOV_Active || marker.toFOV == 0.0f || marker.toFOV == marker.FOV) {
        return;
    }
    fovDelayTimer += engine::Time::UnscaledFixedDeltaTime();
    if (fovDelayTimer >= marker.toFovDelay) {
        // Closes a share of the gap per step rather than running for a set time: with toFovDump at
        // 2 and a 0.02 s step, 0.04 of what remains. The delay before it counts unscaled time.
        SetCameraFOV(engine::math::Lerp(CameraFOV(), marker.toFOV, deltaTime * marker.toFovDump));
    }
}

void GameCamera::OnTutorialCinematicStarted() {
    SetPaused(false);
    SetCameraFOV(tutorialFOV);
    tutorialMode = true;
    // Unlike tutorialMode it is not cleared when the hand-over ends; it keeps OnLevelLoaded and
    // OnStartPhase from setting up their own pull-in.
    wasTutorial = true;
}

void GameCamera::RepositionForTutorial(float fov, float heightModifier, float targetUpModifier) {
    SetCameraFOV(fov);
    if (followCam) {
        // Written before Reposition, so the rig is placed with the new modifiers instead of
        // drifting to them afterwards.
        followCam->heightModifier = heightModifier;
        followCam->targetUpModifier = targetUpModifier;
    }
    ResetCamera();
    if (followCam) {
        followCam->Reposition();
    }
}

void GameCamera::OnTutorialCinematicSkip() {
    // Hands the modifiers and FOV back to the normal steering at once, as no hand-over sequence
    // runs after a skip.
    tutorialMode = false;
    RepositionForTutorial(tpsFOV, 1.1f, 0.0f);
    camState = CamState::Game;
    StartFixedTick();
}

void GameCamera::OnTutorialCinematicComplete() {
    SetPaused(false);
    tutorialMode = true;
    SetCameraFOV(tutorialFOV);
    StartFixedTick();
    // Starts the rig low and aimed high. The first ease raises the height from 0.8 to 1, while
    // targetUpModifier stays at 1.5 until the second sequence.
    RepositionForTutorial(tutorialFOV, 0.8f, 1.5f);
    if (followCam) {
        followCam->introDistance = TutorialIntroDistance;
    }
    const engine::Ref<engine::Camera> camera = cam;
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.Append(
        TweenRig(followCam, &CarFollowCamera::heightModifier, 1.0f, HandOverSeconds).SetEase(engine::Ease::InOutQuad));
    // Joined to the height ease, so both run side by side and end together after 2 s.
    sequence.Join(engine::Tweens::To([camera] { return camera ? camera->FieldOfView() : 0.0f; },
                                     [camera](float fov) {
                                         if (camera) {
                                             camera->SetFieldOfView(fov);
                                         }
                                     },
                                     orgFOV, HandOverSeconds)
                      .SetEase(engine::Ease::InOutQuad));
    // Updates on the fixed step, the same one on which the follow rig moves.
    sequence.SetUpdate(engine::UpdateType::Fixed).OnComplete([this] { OnTutorialHandOverComplete(); }).SetTarget(*this);
    camState = CamState::Game;
}

void GameCamera::OnTutorialHandOverComplete() {
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.Append(TweenRig(followCam, &CarFollowCamera::heightModifier, 1.0f, SecondSequenceSeconds)
                        .SetEase(engine::Ease::Linear));
    sequence.Join(TweenRig(followCam, &CarFollowCamera::targetUpModifier, 0.0f, SecondSequenceSeconds)
                      .SetEase(engine::Ease::Linear));
    sequence.Join(TweenRig(followCam, &CarFollowCamera::introDistance, 0.0f, SecondSequenceIntroSeconds)
                      .SetEase(engine::Ease::InQuad));
    // The delay holds the whole sequence. Its longest part takes 1.2 s, so it completes about 8.2
    // s after the first one ended.
    sequence.SetDelay(SecondSequenceDelay);
    // Clearing tutorialMode is left to the completion, because UpdateModifiers and UpdateFOV would
    // overwrite the eased values if they resumed earlier.
    sequence.SetUpdate(engine::UpdateType::FixedUnscaled).OnComplete([this] { tutorialMode = false; }).SetTarget(*this);
    engine::Tweens::DelayedCall(
        ControlsTutorialDelay,
        [] {
            // The manager is looked up when the call fires, not captured, since it may be gone by
            // then.
            if (Core::GameManager* manager = Manager()) {
                manager->ChangeGamePhase(Phase::CONTROLS_TUTORIAL_START);
            }
        },
        true)
        .SetTarget(*this);
}

} // namespace Module::Cameras
