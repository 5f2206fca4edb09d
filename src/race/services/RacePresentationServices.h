#pragma once

#include "cars/race/GamePhase.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <functional>

namespace engine {
class SceneObject;
}

namespace Module::Core {

// The garage camera's moves the race core plays.
enum class CameraAnimPhase : std::uint8_t { VS = 6, CarUnlock = 7 };

// What the race core asks of the race presentation besides the scene's render manager, turntable and what the cars
// ask of it: the audio controller's music, the race camera's phase hand-over, the menu camera's car-unlock move and the
// garage look. The presentation installs its implementation; without one there is no audio controller, race or
// menu camera, or garage look.
class RacePresentationServices : public ServiceSlot<RacePresentationServices> {
public:
    virtual ~RacePresentationServices() = default;

    // The race camera exists and listens to the phase event.
    virtual bool GameCameraListening() { return false; }
    // Hands the race camera a phase it missed.
    virtual void GameCameraPhaseChanged(Phase phase) { (void)phase; }

    // Plays the podium sequence of the first camera sequence on the object or below it, onComplete at its end;
    // false when there is none.
    virtual bool PlayPodiumSequence(engine::SceneObject& podium, std::function<void()> onComplete) {
        (void)podium;
        (void)onComplete;
        return false;
    }
    // AudioController.PodiumMusic, when an audio controller exists.
    virtual void PodiumMusic() {}
    // GameCamera.SetCameraAngle: the race camera to the player's camera-angle setting, when it exists.
    virtual void SetGameCameraAngle() {}

    // MenuCamera.Play: the garage camera's move of the phase (ignored when it is the current phase already); the
    // move's duration in seconds. Without a garage camera there is no move.
    virtual float PlayMenuCamera(CameraAnimPhase phase, bool canRotate, bool canPlayZoomAnim) {
        (void)phase;
        (void)canRotate;
        (void)canPlayZoomAnim;
        return 0.0f;
    }

    // Shows (true) or hides the garage's environment, when it exists.
    virtual void SetGarageEnvironmentVisible(bool visible) { (void)visible; }

    // The audio controller's car-unlock and menu music, when it exists.
    virtual void CarUnlockMusic() {}
    virtual void MenuMusic() {}
    // The menu camera jumps to its car-unlock position and plays the car-unlock move (no turntable rotation, with
    // its zoom), calling end when the move is over. Without a menu camera there is no move: end is called at once.
    virtual void PlayMenuCameraCarUnlock(std::function<void()> end) {
        if (end) {
            end();
        }
    }
};

} // namespace Module::Core
