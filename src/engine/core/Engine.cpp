/*
 * Brings the engine's services up and down around one `booted` flag. Boot reads the project
 * settings, then installs the services and registers the engine's component types; Shutdown ends
 * the tasks before it resets scenes, objects and the remaining services.
 */
#include "engine/core/Engine.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Worker.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/WidgetKitComponents.h"

namespace engine {

namespace {
bool booted = false;
}

void Engine::Boot() {
    if (booted) {
        // A repeated Boot starts from a clean state. This also empties the component registry, so
        // types registered by other code before this call must be registered again.
        Shutdown();
    }
    LoadProjectSettings();
    Platform::Install();
    Input::Install();
    PhysicsWorld::Install();
    RegisterRenderComponents();
    RenderSystem::Install();
    RegisterAudioComponents();
    RegisterWidgetKitComponents();
    ComponentRegistry::Register<TweenAnimation>(TweenAnimation::TypeName);
    AudioSystem::Install();
    ObjectSystem::Install();
    SceneManager::Install();
    TaskScheduler::Install();
    TweenManager::Install();
    booted = true;
}

void Engine::Shutdown() {
    // Tasks unwind first, while the scenes and objects they may refer to still exist.
    TaskScheduler::Shutdown();
    Worker::WaitIdle();
    // Tasks cancelled above may have started new waits while unwinding; those are gone with the scheduler.
    TaskScheduler::Shutdown();
    SceneManager::Reset();
    ObjectSystem::Reset();
    PhysicsWorld::Reset();
    TweenManager::Reset();
    Resources::UnloadAll();
    FrameLoop::Reset();
    Time::Reset();
    RenderSystem::Reset();
    AudioSystem::Reset();
    Platform::Reset();
    Input::Reset();
    Application::Reset();
    // Without this the next Boot's registration of TweenAnimation would be refused as a duplicate.
    ComponentRegistry::Clear();
    // Both random streams return to the default seed, so numbers drawn in one run do not shift
    // those of the next.
    Random::Shared().InitState(Random::DefaultSeed);
    Random::SeedSimulation(Random::DefaultSeed);
    booted = false;
}

bool Engine::IsBooted() {
    return booted;
}

void Engine::LoadProjectSettings() {
    // Comes before the early returns, so names from an earlier boot do not survive a missing or
    // invalid file.
    LayerMask::ResetToBuiltins();
    auto text = Content::ReadText(Content::Root() / "project.json");
    // A project without settings is allowed and passes silently; only a file that fails to parse
    // logs an error.
    if (!text) {
        return;
    }
    auto data = ParseJson(*text);
    if (!data) {
        Log::Error("content/project.json is not valid JSON; only the built-in layers are named");
        return;
    }
    for (const auto& [index, name] : JsonValue<std::map<std::string, std::string>>(*data, "layers", {})) {
        // JSON keys are strings, so a layer's index is converted here: the key "8" names layer 8.
        LayerMask::SetLayerName(std::atoi(index.c_str()), name);
    }
}

} // namespace engine
