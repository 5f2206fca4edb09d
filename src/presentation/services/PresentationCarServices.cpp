#include "presentation/services/PresentationCarServices.h"

#include "presentation/audio/AudioController.h"
#include "presentation/cameras/GameCamera.h"

namespace Module::Presentation {

bool PresentationCarServices::IsFPS() {
    const Cameras::GameCamera* camera = Cameras::GameCamera::Instance();
    return camera != nullptr && camera->IsFPS();
}

Cars::RaceAudioSeam* PresentationCarServices::Audio() {
    return Audio::AudioController::Instance();
}

} // namespace Module::Presentation
