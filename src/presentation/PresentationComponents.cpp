#include "presentation/PresentationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "presentation/cameras/CameraAnimPosition.h"
#include "presentation/cameras/CameraCullDistances.h"
#include "presentation/cameras/CameraFov.h"
#include "presentation/cameras/CarFollowCamera.h"
#include "presentation/cameras/CullDistance.h"
#include "presentation/cameras/FinishCameraPosition.h"
#include "presentation/cameras/GameCamera.h"

namespace Module::Presentation {

void RegisterPresentationComponents() {
    using namespace Cameras;
    engine::ComponentRegistry::Register<GameCamera>(GameCamera::TypeName);
    engine::ComponentRegistry::Register<CarFollowCamera>(CarFollowCamera::TypeName);
    engine::ComponentRegistry::Register<CameraAnimPosition>(CameraAnimPosition::TypeName);
    engine::ComponentRegistry::Register<FinishCameraPosition>(FinishCameraPosition::TypeName);
    engine::ComponentRegistry::Register<CameraFov>(CameraFov::TypeName);
    engine::ComponentRegistry::Register<CullDistance>(CullDistance::TypeName);
    engine::ComponentRegistry::Register<CameraCullDistances>(CameraCullDistances::TypeName);
}

} // namespace Module::Presentation
