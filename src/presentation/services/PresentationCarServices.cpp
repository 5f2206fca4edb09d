/*
 * Serves the cars by building new visuals and sound objects, whose ownership passes to the caller,
 * and by passing on the shared skid-mark renderer and audio controller. Shared objects are looked
 * up on each call and nothing is cached here, so a replaced instance is picked up at the next
 * call.
 */
#include "presentation/services/PresentationCarServices.h"

#include "presentation/audio/AudioController.h"
#include "presentation/cameras/GameCamera.h"
#include "presentation/car/SkidmarkRenderer.h"
#include "presentation/car/Visuals.h"
#include "presentation/sound/Sound.h"

namespace Module::Presentation {

std::unique_ptr<Cars::CarVisualsSeam> PresentationCarServices::CreateVisuals() {
    return std::make_unique<Cars::Visuals>();
}

std::unique_ptr<Cars::CarSoundSeam> PresentationCarServices::CreateSound() {
    return std::make_unique<Audio::Sound>();
}

Cars::SkidMarkSeam* PresentationCarServices::Skidmarks() {
    return Cars::SkidmarkRenderer::Instance();
}

bool PresentationCarServices::IsFPS() {
    // Without a race camera the answer is false, the same as for a camera in another view.
    const Cameras::GameCamera* camera = Cameras::GameCamera::Instance();
    return camera != nullptr && camera->IsFPS();
}

Cars::RaceAudioSeam* PresentationCarServices::Audio() {
    return Audio::AudioController::Instance();
}

} // namespace Module::Presentation
