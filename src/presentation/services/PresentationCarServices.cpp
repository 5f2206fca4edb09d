#include "presentation/services/PresentationCarServices.h"

#include "presentation/cameras/GameCamera.h"

namespace Module::Presentation {

bool PresentationCarServices::IsFPS() {
    const Cameras::GameCamera* camera = Cameras::GameCamera::Instance();
    return camera != nullptr && camera->IsFPS();
}

} // namespace Module::Presentation
