#pragma once

#include "engine/core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

// The progress of a scene load started with LoadSceneAsync; it completes at the start of a later frame.
class AsyncOperation {
public:
    bool IsDone() const { return state->done; }
    bool Succeeded() const { return state->succeeded; }
    float Progress() const { return state->done ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    friend struct SceneLoadCompletion;
    struct State {
        bool done = false;
        bool succeeded = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

// Loads scenes described as JSON under content/scenes/, by name or by build index (content/scenes/build.json).
class SceneManager {
public:
    using SceneLoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

    // Loads at once; false (with a logged reason) when the scene does not exist or its file is broken.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(std::string_view name);
    // An empty scene made in code.
    static Scene& CreateScene(std::string name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static Scene& ActiveSceneOrNew();
    static Scene* GetSceneByName(std::string_view name);
    // Every loaded scene, the one that survives scene loads last.
    static std::vector<Scene*> LoadedScenes();
    static Scene& PersistentScene();

    static int BuildIndexOf(std::string_view name);
    static std::string SceneNameAt(int buildIndex);

    static std::uint64_t AddSceneLoaded(SceneLoadedHandler handler);
    static void RemoveSceneLoaded(std::uint64_t id);

private:
    friend class Engine;
    static void Install();
    static void Reset();
    static void UnloadAllExceptPersistent();
};

} // namespace engine
