/*
 * Keeps the loaded scenes, loads new ones from JSON and unloads them, with its state in one
 * file-level manager. A load reads and checks the file, unloads the other scenes in Single mode,
 * builds the objects with hooks suspended, refreshes them and finally calls the loaded handlers.
 * Asynchronous loads are only queued, and a later frame runs them through the same LoadScene.
 * Unloading destroys a scene's objects before the Scene itself is freed.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Content.h"
#include "engine/time/FrameLoop.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* PersistentSceneName = "KeepAcrossSceneLoads";

struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    AsyncOperation operation;
};

// The persistent scene is held outside the scenes list, so clearing that list leaves it alone. The
// active pointer owns nothing and must be reset whenever its scene is erased.
struct ManagerState {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<PendingLoad> pending;
    std::vector<std::pair<std::uint64_t, SceneManager::SceneLoadedHandler>> loadedHandlers;
    std::uint64_t nextHandlerId = 1;
    std::optional<std::vector<std::string>> buildScenes;
};

ManagerState manager;

const std::vector<std::string>& BuildScenes() {
    if (!manager.buildScenes) {
        // The list is set before reading, so a missing or broken file leaves it empty and is not
        // read again until Reset.
        manager.buildScenes.emplace();
        auto text = Content::ReadText(Content::Root() / "scenes" / "build.json");
        auto data = text ? ParseJson(*text) : std::nullopt;
        if (data) {
            *manager.buildScenes = JsonValue<std::vector<std::string>>(*data, "scenes", {});
        }
    }
    return *manager.buildScenes;
}

void DestroyScene(Scene& scene) {
    // Walks a copy, since destroying a root may change the scene's own root list during the loop.
    for (Transform* root : std::vector<Transform*>(scene.RootTransforms())) {
        ObjectSystem::DestroyNow(root->GetSceneObject());
    }
}

void RaiseSceneLoaded(Scene& scene, LoadSceneMode mode) {
    // Iterates over a copy so that a handler may add or remove handlers. One removed during this
    // round is still called in it, and one added waits for the next load.
    auto handlers = manager.loadedHandlers;
    for (auto& [id, handler] : handlers) {
        handler(scene, mode);
    }
}

std::optional<Json> ReadSceneData(std::string_view name) {
    auto text = Content::ReadText(Content::Root() / "scenes" / (std::string(name) + ".json"));
    if (!text) {
        Log::Error("Scene '{}' does not exist under content/scenes", name);
        return std::nullopt;
    }
    auto data = ParseJson(*text);
    if (!data || !data->is_object()) {
        Log::Error("Scene '{}' is not a valid scene file", name);
        return std::nullopt;
    }
    return data;
}

} // namespace

// Lives outside the unnamed namespace because AsyncOperation befriends
// engine::SceneLoadCompletion; a struct of that name inside it would be a different type without
// access to the state.
struct SceneLoadCompletion {
    static void Complete(AsyncOperation& operation, bool succeeded) {
        operation.state->succeeded = succeeded;
        operation.state->done = true;
    }
};

namespace {

void ProcessPendingLoads() {
    // The queue is emptied before the loop, so a load requested by a hook or handler during it
    // joins a later batch instead of growing the vector being walked.
    for (auto& load : std::exchange(manager.pending, {})) {
        SceneLoadCompletion::Complete(load.operation, SceneManager::LoadScene(load.name, load.mode));
    }
}

} // namespace

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // The file is read before anything is unloaded, so a missing or broken scene leaves the
    // current ones in place.
    auto data = ReadSceneData(name);
    if (!data) {
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        UnloadAllExceptPersistent();
    }
    Scene& scene = CreateScene(std::string(name));
    // An additive load takes over as active scene only when there is none.
    if (mode == LoadSceneMode::Single || !manager.active) {
        manager.active = &scene;
    }
    // While suspended, InstantiateData leaves its refresh to the loop below, so the hooks of the
    // first object can already find the last one. The scene is passed explicitly because an
    // additive scene is often not the active one.
    ObjectSystem::SuspendLifecycle();
    std::vector<SceneObject*> roots;
    if (auto objects = data->find("objects"); objects != data->end() && objects->is_array()) {
        for (const Json& object : *objects) {
            roots.push_back(&InstantiateData(object, nullptr, &scene));
        }
    }
    ObjectSystem::ResumeLifecycle();
    for (SceneObject* root : roots) {
        ObjectSystem::RefreshTree(*root);
    }
    RaiseSceneLoaded(scene, mode);
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("No scene has build index {}", buildIndex);
        return false;
    }
    return LoadScene(name, mode);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    PendingLoad load{std::string(name), mode, {}};
    // The copy shares its state with the queued operation, which is how the caller sees the
    // result. The name is not checked here: a failed load ends as done but not succeeded.
    AsyncOperation operation = load.operation;
    manager.pending.push_back(std::move(load));
    return operation;
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return LoadSceneAsync(SceneNameAt(buildIndex), mode);
}

// Unloads the first scene of that name; the persistent scene is not in the list and cannot be
// unloaded this way. If the active scene goes, the oldest remaining one takes over: with A, B and
// C loaded and B active, unloading B makes A active.
bool SceneManager::UnloadScene(std::string_view name) {
    auto it = std::find_if(manager.scenes.begin(), manager.scenes.end(),
                           [&](const auto& scene) { return scene->Name() == name; });
    if (it == manager.scenes.end()) {
        return false;
    }
    DestroyScene(**it);
    if (manager.active == it->get()) {
        manager.active = nullptr;
    }
    manager.scenes.erase(it);
    if (!manager.active && !manager.scenes.empty()) {
        manager.active = manager.scenes.front().get();
    }
    return true;
}

// Does not make the new scene active; callers decide that. The build index is looked up first
// because the name is moved into the scene afterwards.
Scene& SceneManager::CreateScene(std::string name) {
    const int buildIndex = BuildIndexOf(name);
    manager.scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *manager.scenes.back();
}

Scene* SceneManager::GetActiveScene() {
    return manager.active;
}

void SceneManager::SetActiveScene(Scene& scene) {
    manager.active = &scene;
}

// Gives SceneObject::Create a scene to put objects in even before any load.
Scene& SceneManager::ActiveSceneOrNew() {
    if (!manager.active) {
        manager.active = &CreateScene("Untitled");
    }
    return *manager.active;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : manager.scenes) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (auto& scene : manager.scenes) {
        scenes.push_back(scene.get());
    }
    if (manager.persistent) {
        scenes.push_back(manager.persistent.get());
    }
    return scenes;
}

// Made on first use, with -1 as its index, the same value BuildIndexOf returns for a name outside
// the build list.
Scene& SceneManager::PersistentScene() {
    if (!manager.persistent) {
        manager.persistent = std::make_unique<Scene>(PersistentSceneName, -1);
    }
    return *manager.persistent;
}

int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& scenes = BuildScenes();
    auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

// An index out of range gives an empty string, which LoadScene by index treats as failure.
std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& scenes = BuildScenes();
    return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size())
               ? scenes[static_cast<std::size_t>(buildIndex)]
               : std::string{};
}

// Ids start at 1 and are not reused before a Reset, so an old id cannot remove a newer handler.
std::uint64_t SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
    const auto id = manager.nextHandlerId++;
    manager.loadedHandlers.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveSceneLoaded(std::uint64_t id) {
    std::erase_if(manager.loadedHandlers, [&](const auto& entry) { return entry.first == id; });
}

void SceneManager::UnloadAllExceptPersistent() {
    for (auto& scene : manager.scenes) {
        DestroyScene(*scene);
    }
    manager.scenes.clear();
    manager.active = nullptr;
}

void SceneManager::Install() {
    // Started loads complete at the start of the next frame, before the start hooks and any game code run in it, so
    // an asynchronously loaded scene starts its components before its first fixed step as a synchronous load does.
    FrameLoop::Subscribe(FrameStage::EarlyUpdate, ProcessPendingLoads, FrameOrder::SceneLoads);
}

void SceneManager::Reset() {
    // Objects are destroyed while the manager still holds its state, since code run by their
    // destruction may call it. Replacing the state then drops queued loads, handlers and the
    // cached build list.
    UnloadAllExceptPersistent();
    if (manager.persistent) {
        DestroyScene(*manager.persistent);
    }
    manager = ManagerState{};
}

} // namespace engine
