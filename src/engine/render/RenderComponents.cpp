/*
 * Binds each render component class to a string in ComponentRegistry, the key by which scene and
 * prefab data name it. The strings equal the class names but are separate literals, so renaming a
 * class leaves existing data valid as long as its string stays. A component class added here needs
 * its own Register line and header.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    ComponentRegistry::Register<Skybox>("Skybox");
    ComponentRegistry::Register<RenderEnvironment>("RenderEnvironment");
}

} // namespace engine
