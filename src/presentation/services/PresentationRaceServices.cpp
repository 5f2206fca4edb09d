/*
 * Forwards the race core's requests to the race camera and the audio controller. Each call fetches
 * the instance afresh and tests it, so the race can run with either one absent: commands are then
 * dropped and the one query answers false. Nothing is queued, so a camera created later does not
 * receive phases it missed.
 */
#include "presentation/services/PresentationRaceServices.h"

#include "presentation/audio/AudioController.h"
#include "presentation/cameras/GameCamera.h"

namespace Module::Presentation {

bool PresentationRaceServices::GameCameraListening() {
    const Cameras::GameCamera* camera = Cameras::GameCamera::Instance();
    // False covers both a missing camera and one that is not listening.
    return camera != nullptr && camera->listening;
}

void PresentationRaceServices::GameCameraPhaseChanged(Core::Phase phase) {
    if (Cameras::GameCamera* camera = Cameras::GameCamera::Instance()) {
        camera->OnGamePhaseChanged(phase);
    }
}

void PresentationRaceServices::SetGameCameraAngle() {
    if (Cameras::GameCamera* camera = Cameras::GameCamera::Instance()) {
        camera->SetCameraAngle();
    }
}

void PresentationRaceServices::PodiumMusic() {
    if (Audio::AudioController* controller = Audio::AudioController::Instance()) {
        controller->PodiumMusic();
    }
}

void PresentationRaceServices::CarUnlockMusic() {
    if (Audio::AudioController* controller = Audio::AudioController::Instance()) {
        controller->CarUnlockMusic();
    }
}

void PresentationRaceServices::MenuMusic() {
    if (Audio::AudioController* controller = Audio::AudioController::Instance()) {
        controller->MenuMusic();
    }
}

} // namespace Module::Presentation
