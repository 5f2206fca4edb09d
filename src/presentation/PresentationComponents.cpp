/*
 * Registers the race presentation's components, from cameras and screen effects to car particles
 * and sounds, with the engine's component registry. One function makes all the calls, and each
 * call pairs a class with the TypeName constant that the class declares. The list is kept by hand:
 * including a component's header is not enough, it also needs its own call below. Nothing is
 * stored here; the registry takes each pair.
 */
#include "presentation/PresentationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "presentation/audio/AudioController.h"
#include "presentation/cameras/CameraAnimPosition.h"
#include "presentation/cameras/CameraCullDistances.h"
#include "presentation/cameras/CameraFov.h"
#include "presentation/cameras/CarFollowCamera.h"
#include "presentation/cameras/CullDistance.h"
#include "presentation/cameras/FinishCameraPosition.h"
#include "presentation/cameras/GameCamera.h"
#include "presentation/car/BodyParticle.h"
#include "presentation/car/SkidmarkRenderer.h"
#include "presentation/car/TireParticle.h"
#include "presentation/effects/CameraMotionBlur.h"
#include "presentation/effects/CameraScreenFX.h"
#include "presentation/effects/FIX_8322.h"
#include "presentation/effects/ParticleDestroyer.h"
#include "presentation/effects/ParticlePlexus.h"
#include "presentation/effects/ParticlePlexus2.h"
#include "presentation/effects/RenderingOptimizer.h"
#include "presentation/rendering/CameraRenderingManager.h"
#include "presentation/sound/AICarSounds.h"
#include "presentation/sound/ChasisSounds.h"
#include "presentation/sound/CollisionSound.h"
#include "presentation/sound/EngineSound.h"
#include "presentation/sound/GearShiftingSound.h"
#include "presentation/sound/HandbrakeSound.h"
#include "presentation/sound/MuffierPluckSound.h"
#include "presentation/sound/NitroSound.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/SuperChargerSound.h"
#include "presentation/sound/TireSounds.h"
#include "presentation/sound/TurboChargerSound.h"

namespace Module::Presentation {

// Has to run before scene or prefab data naming one of these types is loaded, since the registry
// ties a type name in the data to a class. Register is a template on the class and each call reads
// TypeName, so a listed class needs its full header above; a forward declaration would not
// compile.
void RegisterPresentationComponents() {
    using namespace Cameras;
    // The key comes from the class's constant and not from a literal here, so the name is spelled
    // in one place. Renaming a TypeName therefore also changes what the data must say:
    // CameraAnimPosition, for example, is found under "CameraAnimPosition".
    engine::ComponentRegistry::Register<GameCamera>(GameCamera::TypeName);
    engine::ComponentRegistry::Register<CarFollowCamera>(CarFollowCamera::TypeName);
    engine::ComponentRegistry::Register<CameraAnimPosition>(CameraAnimPosition::TypeName);
    engine::ComponentRegistry::Register<FinishCameraPosition>(FinishCameraPosition::TypeName);
    engine::ComponentRegistry::Register<CameraFov>(CameraFov::TypeName);
    engine::ComponentRegistry::Register<CullDistance>(CullDistance::TypeName);
    engine::ComponentRegistry::Register<CameraCullDistances>(CameraCullDistances::TypeName);
    // The using directive opens only the Cameras namespace, so classes from other namespaces of
    // Module are written with their namespace, here and in the calls below.
    engine::ComponentRegistry::Register<InterlacedRendering::CameraRenderingManager>(
        InterlacedRendering::CameraRenderingManager::TypeName);
    engine::ComponentRegistry::Register<CameraScreenFX>(CameraScreenFX::TypeName);
    engine::ComponentRegistry::Register<CameraMotionBlur>(CameraMotionBlur::TypeName);
    engine::ComponentRegistry::Register<ParticlePlexus>(ParticlePlexus::TypeName);
    engine::ComponentRegistry::Register<ParticlePlexus2>(ParticlePlexus2::TypeName);
    engine::ComponentRegistry::Register<ParticleDestroyer>(ParticleDestroyer::TypeName);
    engine::ComponentRegistry::Register<FIX_8322>(FIX_8322::TypeName);
    engine::ComponentRegistry::Register<Core::RenderingOptimizer>(Core::RenderingOptimizer::TypeName);
    // Registering creates no controller. The first AudioController created later becomes the live
    // one, and further ones stay idle.
    engine::ComponentRegistry::Register<Audio::AudioController>(Audio::AudioController::TypeName);
    engine::ComponentRegistry::Register<Audio::PlayerCarSounds>(Audio::PlayerCarSounds::TypeName);
    engine::ComponentRegistry::Register<Audio::AICarSounds>(Audio::AICarSounds::TypeName);
    engine::ComponentRegistry::Register<Audio::CollisionSound>(Audio::CollisionSound::TypeName);
    engine::ComponentRegistry::Register<Audio::NitroSound>(Audio::NitroSound::TypeName);
    engine::ComponentRegistry::Register<Audio::HandbrakeSound>(Audio::HandbrakeSound::TypeName);
    engine::ComponentRegistry::Register<Audio::GearShiftingSound>(Audio::GearShiftingSound::TypeName);
    engine::ComponentRegistry::Register<Audio::TurboChargerSound>(Audio::TurboChargerSound::TypeName);
    engine::ComponentRegistry::Register<Audio::TireSounds>(Audio::TireSounds::TypeName);
    engine::ComponentRegistry::Register<Audio::ChasisSounds>(Audio::ChasisSounds::TypeName);
    engine::ComponentRegistry::Register<Audio::SuperChargerSound>(Audio::SuperChargerSound::TypeName);
    engine::ComponentRegistry::Register<Audio::MuffierPluckSound>(Audio::MuffierPluckSound::TypeName);
    engine::ComponentRegistry::Register<Audio::EngineSound>(Audio::EngineSound::TypeName);
    engine::ComponentRegistry::Register<Cars::SkidmarkRenderer>(Cars::SkidmarkRenderer::TypeName);
    engine::ComponentRegistry::Register<Cars::TireParticle>(Cars::TireParticle::TypeName);
    engine::ComponentRegistry::Register<Cars::BodyParticle>(Cars::BodyParticle::TypeName);
}

} // namespace Module::Presentation
