/*
 * Answers two queries from the audio controller's current instance, keeping no state.
 */
#include "presentation/services/PresentationUiServices.h"

#include "presentation/audio/AudioController.h"

namespace Module::Presentation {

bool PresentationUiServices::AudioControllerExists() {
    return Audio::AudioController::Instance() != nullptr;
}

bool PresentationUiServices::AudioControllerMuted() {
    const Audio::AudioController* controller = Audio::AudioController::Instance();
    // Without a controller this is false too; AudioControllerExists tells the cases apart.
    return controller != nullptr && controller->muted;
}

} // namespace Module::Presentation
